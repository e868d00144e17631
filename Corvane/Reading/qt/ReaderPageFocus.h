#pragma once
// A reader page's own focus reaches a screen reader only while the page's view has the keys. The
// engine reports every change of focus inside a page as the screen reader's focus, wherever the
// window's keys are: the page's focus resting on its hidden point as a page loads (J onto a
// formatted message, a move, a change of theme) took the screen reader from the list row to an
// empty "section". It also tells a node focused after the focus has gone on from it (the document,
// after the link a Tab reached). One handler of the application's accessibility updates leaves out
// those focus updates and hands every other update on, as Qt does without one.
namespace corvane {

class ReaderPageFocus {
public:
    // Once per application; later calls do nothing.
    static void install();
};

}  // namespace corvane
