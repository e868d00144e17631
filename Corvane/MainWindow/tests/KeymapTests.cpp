// The key map in force, recording a key in the settings, and the shortcut sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "Kit/tests/QtTestApp.h"
#include "MainWindow/tests/MainWindowHarness.h"
#include "MainWindow/qt/KeymapStore.h"
#include "MainWindow/qt/ShortcutRecorder.h"
#include "MainWindow/qt/ShortcutSheet.h"
#include "Platform/DefaultsDomain.h"

namespace corvane {
namespace {

// Gives each test its own folder for the defaults file, named by gtest's seed and the test's name,
// so that one test's stored layout can't reach another. The destructor removes it.
class KeymapTest : public ::testing::Test {
protected:
    KeymapTest() {
        corvane::test::qtApp();
        // Members are initialised before this body runs, so `defaults` has already been built on
        // the path whose folder is only created here.
        std::filesystem::create_directories(folder);
    }
    ~KeymapTest() override { std::filesystem::remove_all(folder); }
    // Each call builds a new object on the same file. It knows only what was written to disk,
    // which is how a test plays a restart.
    std::shared_ptr<DefaultsDomain> freshDefaults() { return std::make_shared<DefaultsDomain>(folder / "Defaults.json"); }

    // Must stay declared above `defaults`, whose initialiser calls freshDefaults() and so reads
    // this path.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("keymap-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::shared_ptr<DefaultsDomain> defaults = freshDefaults();
};

TEST_F(KeymapTest, CustomStartsAsACopyOfTheLayoutInForceAndSurvivesARestart) {
    KeymapStore keys(defaults);
    EXPECT_EQ(keys.preset(), KeymapPreset::corvane);
    // Gmail is chosen first so that the copy can be told from the default: custom has to start
    // from the layout in force, not from Corvane's.
    keys.select(KeymapPreset::gmail);
    keys.select(KeymapPreset::custom);
    EXPECT_EQ(keys.keymap(), *KeymapPreset(KeymapPreset::gmail).keymap());
    EXPECT_EQ(defaults->text("keyboardPreset"), "custom");

    // bind() returns the clash, if there is one, so an empty result means the key was accepted.
    EXPECT_FALSE(keys.bind(ShortcutAction::archive, KeySequence::validatedKeyText("y")));
    KeymapStore again(freshDefaults());
    EXPECT_EQ(again.preset(), KeymapPreset::custom);
    EXPECT_EQ(again.keymap().displayKey(ShortcutAction::archive), "Y");
}

TEST_F(KeymapTest, BindingSwitchesToCustomAndAClashChangesNothing) {
    KeymapStore keys(defaults);
    keys.select(KeymapPreset::outlook);
    const auto replyKey = KeymapPreset(KeymapPreset::outlook).keymap()->primary(ShortcutAction::reply);
    ASSERT_TRUE(replyKey);
    // The key belongs to Reply, so Archive can't have it. bind() has by then moved from Outlook to
    // custom, which is why the preset differs afterwards while the map still equals Outlook's.
    const auto clash = keys.bind(ShortcutAction::archive, replyKey);
    ASSERT_TRUE(clash);
    EXPECT_EQ(keys.preset(), KeymapPreset::custom) << "the switch stays";
    EXPECT_EQ(keys.keymap(), *KeymapPreset(KeymapPreset::outlook).keymap());
}

TEST_F(KeymapTest, AStoredCustomChoiceWithoutAUsableMapLoadsAsCorvane) {
    // The case without a map has to come first: both passes share one defaults file, and nothing
    // removes the map that the second pass stores. That second map is valid JSON but names an
    // unknown action.
    for (const auto& data : {std::string(), std::string(R"({"bindings": ["noSuchAction", ["e"]]})")}) {
        ASSERT_TRUE(defaults->set("keyboardPreset", std::string("custom")));
        if (!data.empty()) {
            const auto* bytes = reinterpret_cast<const std::byte*>(data.data());
            ASSERT_TRUE(defaults->set("customKeymap", std::vector<std::byte>(bytes, bytes + data.size())));
        }
        KeymapStore keys(defaults);
        EXPECT_EQ(keys.preset(), KeymapPreset::corvane) << data;
        EXPECT_EQ(defaults->text("keyboardPreset"), "custom") << "left alone until the next choice";
    }
}

TEST_F(KeymapTest, RecordingTakesOneKeyAfterThePauseOrTwoInARow) {
    KeymapStore keys(defaults);
    ShortcutRecorder recorder(keys);
    // Finds the text on an action's key cap by walking the sections and their rows; an action that
    // isn't listed gives an empty string.
    const auto cap = [&](const char* action) {
        for (const auto& section : recorder.sections())
            for (const auto& row : section.toMap().value("rows").toList())
                if (row.toMap().value("action") == action) return row.toMap().value("keyCap").toString();
        return QString();
    };

    recorder.click("archive");
    EXPECT_EQ(cap("archive"), "Type a Key");
    // One key isn't stored yet, as it may be the first of two; the cap shows "G …" meanwhile. The
    // second key completes the pair and stores it at once, without commitPending().
    EXPECT_TRUE(recorder.key(Qt::Key_G, 0, "g"));
    EXPECT_EQ(cap("archive"), "G …");
    EXPECT_TRUE(recorder.key(Qt::Key_Y, 0, "y"));
    EXPECT_EQ(keys.preset(), KeymapPreset::custom);
    EXPECT_EQ(cap("archive"), "G Y");
    EXPECT_TRUE(recorder.recording().isEmpty());

    recorder.click("star");
    recorder.key(Qt::Key_X, 0, "x");
    recorder.commitPending();  // the second passes, or the capture loses the focus
    EXPECT_EQ(cap("star"), "X");

    struct Refused {
        int key;
        int modifiers;
        QString text;
        QString message;
    };
    // All three carry text, so empty text can't be the reason for refusing them. Ctrl+E even
    // arrives as the control character 0x05, and it is the modifier that picks its message.
    const std::vector<Refused> refused{
        {Qt::Key_E, Qt::ControlModifier, "\x05", "Use a key without Ctrl or Super; those belong to the menus."},
        {Qt::Key_Space, 0, " ", "That key can’t be a shortcut. Try a letter, a number or a symbol."},
        {Qt::Key_Return, 0, "\r", "That key can’t be a shortcut. Try a letter, a number or a symbol."},
    };
    // One click serves every key below, because a refusal leaves the recorder on the same action.
    recorder.click("mute");
    for (const auto& r : refused) {
        EXPECT_TRUE(recorder.key(r.key, r.modifiers, r.text));
        EXPECT_EQ(recorder.refusalAction(), "mute");
        EXPECT_EQ(recorder.refusalMessage(), r.message);
        EXPECT_EQ(recorder.recording(), "mute") << "still recording";
    }
    // J alone could still begin a pair, so the clash is only reported once the pause commits it.
    // Mute then keeps its M.
    recorder.key(Qt::Key_J, 0, "j");  // next's key
    recorder.commitPending();
    EXPECT_EQ(recorder.refusalMessage(),
              QStringLiteral("“J” is already used for %1.").arg(ShortcutAction(ShortcutAction::next).title().data()));
    EXPECT_EQ(cap("mute"), "M");

    recorder.click("mute");
    // Backspace and Escape both act at once, with different results: Backspace removes the
    // action's key, Escape leaves it as it was.
    recorder.key(Qt::Key_Backspace, 0, "\b");
    EXPECT_EQ(cap("mute"), "None");
    recorder.click("pin");
    recorder.key(Qt::Key_Escape, 0, "\x1b");
    EXPECT_EQ(cap("pin"), "P");
}

// A screen reader hears what each key cap holds and how to change it.
TEST_F(KeymapTest, EachKeyCapTellsAScreenReaderItsKeyOrThatItRecords) {
    KeymapStore keys(defaults);
    ShortcutRecorder recorder(keys);
    const auto spoken = [&](const char* action) {
        for (const auto& section : recorder.sections())
            for (const auto& row : section.toMap().value("rows").toList())
                if (row.toMap().value("action") == action) return row.toMap().value("accessibleDescription").toString();
        return QString();
    };
    // Archive two keys in a row, Mute none, Star recording.
    recorder.click("archive");
    recorder.key(Qt::Key_G, 0, "g");
    recorder.key(Qt::Key_Y, 0, "y");
    recorder.click("mute");
    recorder.key(Qt::Key_Backspace, 0, "\b");
    // Clicked last and given no key, so this row is still recording when the descriptions are
    // read.
    recorder.click("star");
    struct Case {
        const char* action;
        const char* description;
    };
    for (const auto& c : {Case{"next", "J. Activate, then type a key"},
                          Case{"archive", "G then Y. Activate, then type a key"},
                          Case{"mute", "None. Activate, then type a key"},
                          Case{"star", "Recording. Activate, then type a key"}})
        EXPECT_EQ(spoken(c.action), QString::fromUtf8(c.description)) << c.action;
}

TEST_F(KeymapTest, TheSheetListsTheActivePresetInTwoBalancedColumns) {
    struct Split {
        std::vector<std::size_t> rows;
        std::size_t at;
    };
    // split() takes the row count of each section and returns how many sections go left. For {8,
    // 3, 3}, one section gives 8 against 6 and two give 11 against 3, so it is 1. For {2, 4, 2},
    // one gives 2 against 6 and two give 6 against 2; the tie goes to the smaller number. A single
    // section ties in the same way and stays on the right.
    for (const auto& s : std::vector<Split>{{{}, 0}, {{5}, 0}, {{8, 3, 3}, 1}, {{2, 4, 2}, 1}, {{3, 3}, 1}})
        EXPECT_EQ(ShortcutSheet::split(s.rows), s.at);

    KeymapStore keys(defaults);
    ShortcutSheet sheet(keys);
    // Chosen after the sheet was built, so the label and the columns have to follow the store's
    // current layout.
    keys.select(KeymapPreset::appleMail);
    EXPECT_EQ(sheet.presetLabel(), "Apple Mail keys");
    const auto columns = sheet.columns();
    ASSERT_EQ(columns.size(), 2);
    for (const auto& column : columns)
        for (const auto& section : column.toList()) {
            for (const auto& row : section.toMap().value("rows").toList()) {
                // Apple Mail's layout binds no single keys, so a row here has only its menu
                // shortcut to show, and that must not be empty.
                EXPECT_TRUE(row.toMap().value("keys").toStringList().isEmpty());
                EXPECT_FALSE(row.toMap().value("menu").toString().isEmpty());
            }
        }
    EXPECT_EQ(columns[0].toList().size(), 1) << "List alone on the left";
}

}  // namespace
}  // namespace corvane
