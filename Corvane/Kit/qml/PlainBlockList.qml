// A long plain text shown a block at a time (a PlainBodyModel as the model): only the blocks on
// screen are made and laid out, whatever the text's size. A selection stays within one block;
// Select All takes every block, and Copy then copies the whole text through the model. A block's
// text item hands its keys to blockKey(event) and its selection changes to blockSelected(item),
// and its delegate offers selectBlock() and deselectBlock().
// Usage: PlainBlockList { model: reader.plainBody; delegate: Item { ... ReadOnlyText { ... } } }
import QtQuick
import QtQuick.Controls

ListView {
    id: list
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    // Select All over every block, until a new selection in one.
    property bool allSelected: false

    // Each block made now; the ones made later select themselves as they come.
    function eachBlock(act) {
        const blocks = contentItem.children
        for (let i = 0; i < blocks.length; ++i)
            if (blocks[i].selectBlock) act(blocks[i])
    }
    function selectAllBlocks() {
        allSelected = true
        eachBlock(block => block.selectBlock())
    }
    onAllSelectedChanged: if (!allSelected) eachBlock(block => block.deselectBlock())
    function blockKey(event) {
        if (event.matches(StandardKey.SelectAll)) {
            selectAllBlocks()
            event.accepted = true
        } else if (event.matches(StandardKey.Copy) && allSelected) {
            model.copyAll()
            event.accepted = true
        }
    }
    function blockSelected(item) {
        if (allSelected && item.selectedText.length !== item.length) allSelected = false
    }
    Connections {
        target: list.model
        ignoreUnknownSignals: true
        function onModelReset() { list.allSelected = false; list.positionViewAtBeginning() }
    }
}
