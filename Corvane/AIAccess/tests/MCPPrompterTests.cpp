#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

#include "AIAccess/core/MCPPrompter.h"
#include "AIAccessTestDoubles.h"
#include "Support/Clock.h"

namespace corvane {
namespace {

using testing::ScriptedPresenter;

class MCPPrompterTest : public ::testing::Test {
protected:
    // As the app ends its prompter.
    ~MCPPrompterTest() override {
        prompter_->withdrawAll();
        clock_->runReady();
    }

    MCPPromptRequest request(std::string title, double timeout = 120) {
        MCPPromptRequest r;
        r.title = std::move(title);
        r.timeout = timeout;
        r.choices = {{"a", "A", "", true}, {"b", "B", "", false}};
        return r;
    }
    // Asks and keeps the answer in the returned slot once it arrives.
    std::shared_ptr<std::optional<MCPPromptAnswer>> ask(MCPPromptRequest r) {
        auto slot = std::make_shared<std::optional<MCPPromptAnswer>>();
        asio::co_spawn(context_, prompter_->requestApproval(std::move(r)),
                       [slot](std::exception_ptr, MCPPromptAnswer answer) { *slot = std::move(answer); });
        clock_->runReady();
        return slot;
    }

    asio::io_context context_;
    std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>(context_);
    ScriptedPresenter presenter_;
    bool locked_ = false;
    std::shared_ptr<MCPPrompter> prompter_ =
        MCPPrompter::make(context_.get_executor(), clock_, presenter_, [this] { return locked_; });
};

TEST_F(MCPPrompterTest, PanelsComeOneAtATimeInOrderAndADeclineCarriesNoChoices) {
    auto first = ask(request("first"));
    auto second = ask(request("second"));
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown[0].title, "first");
    presenter_.answer({false, {"a"}});
    clock_->runReady();
    EXPECT_EQ(*first, MCPPromptAnswer::refusal());
    ASSERT_EQ(presenter_.shown.size(), 2u);
    EXPECT_EQ(presenter_.shown[1].title, "second");
    EXPECT_FALSE(second->has_value());
    presenter_.answer({true, {"a", "b"}});
    clock_->runReady();
    EXPECT_EQ(*second, (MCPPromptAnswer{true, {"a", "b"}}));
}

TEST_F(MCPPrompterTest, APanelRefusesByItselfAfterItsTimeoutButNeverBeforeTenSeconds) {
    for (const double timeout : {0.0, -5.0, 3.0}) {
        auto answer = ask(request("quick", timeout));
        clock_->advance(std::chrono::milliseconds(9999));
        EXPECT_FALSE(answer->has_value()) << timeout;
        clock_->advance(std::chrono::milliseconds(1));
        EXPECT_EQ(*answer, MCPPromptAnswer::refusal()) << timeout;
        EXPECT_FALSE(presenter_.isOpen());
    }
    auto answer = ask(request("slow", 120));
    clock_->advance(std::chrono::seconds(119));
    EXPECT_FALSE(answer->has_value());
    clock_->advance(std::chrono::seconds(1));
    EXPECT_EQ(*answer, MCPPromptAnswer::refusal());
}

TEST_F(MCPPrompterTest, WithdrawingRefusesTheOpenPanelAndEveryQueuedRequestButNotLaterOnes) {
    auto open = ask(request("open"));
    auto queued1 = ask(request("queued1"));
    auto queued2 = ask(request("queued2"));
    prompter_->withdrawAll();
    clock_->runReady();
    EXPECT_EQ(*open, MCPPromptAnswer::refusal());
    EXPECT_EQ(*queued1, MCPPromptAnswer::refusal());
    EXPECT_EQ(*queued2, MCPPromptAnswer::refusal());
    EXPECT_EQ(presenter_.shown.size(), 1u);
    // A late answer from the withdrawn panel changes nothing.
    presenter_.answer({true, {"a"}});
    auto later = ask(request("later"));
    ASSERT_EQ(presenter_.shown.size(), 2u);
    presenter_.answer({true, {"a"}});
    clock_->runReady();
    EXPECT_EQ(*later, (MCPPromptAnswer{true, {"a"}}));
}

TEST_F(MCPPrompterTest, ARequestWhoseTurnComesWhileLockedIsRefusedWithoutAPanel) {
    locked_ = true;
    auto refused = ask(request("locked"));
    clock_->runReady();
    EXPECT_EQ(*refused, MCPPromptAnswer::refusal());
    EXPECT_TRUE(presenter_.shown.empty());
    locked_ = false;
    auto shown = ask(request("unlocked"));
    EXPECT_EQ(presenter_.shown.size(), 1u);
}

}  // namespace
}  // namespace corvane
