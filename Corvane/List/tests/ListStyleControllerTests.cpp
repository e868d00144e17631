#include "List/qt/ListStyleController.h"

#include "Kit/core/ListStyleMetrics.h"
#include "List/qt/MessageListController.h"
#include "List/tests/ListControllerHarness.h"

namespace corvane {
namespace {

using namespace testing;

class ListStyleControllerTest : public ListControllerHarness {};

// A window's list follows the list settings as they are written, and a closed window's list
// (long gone when the settings change) is left out.
TEST_F(ListStyleControllerTest, ListsFollowTheListSettingsAndAClosedOneIsLeftOut) {
    auto& store = startWith({work});
    auto& defaults = *store.environment().defaults;
    MessageListController open;
    open.setStore(&store);
    auto closed = std::make_unique<MessageListController>();
    closed->setStore(&store);
    flush();
    closed.reset();
    ListStyleMetrics::writeRowDensity(defaults, RowDensity::compact);
    flush();
    EXPECT_TRUE(open.listStyle().compact());
    ListStyleMetrics::writeRowDensity(defaults, RowDensity::comfortable);
    flush();
    EXPECT_FALSE(open.listStyle().compact());
}

}  // namespace
}  // namespace corvane
