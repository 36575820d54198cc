/*
 * Tests the focus handshake of TextField and TextView: each asks its delegate before beginning or
 * ending editing and tells it afterwards, and the field then sends EditingDidBegin or
 * EditingDidEnd to its targets. FocusLog serves as both delegates and as the field's target,
 * writing every call into one log and answering the should-calls from allowBegin and allowEnd, so
 * tests can assert the exact order. Focus is read through the static View::firstResponder(), so
 * TearDown releases it after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UserInput.h"

namespace {

// Both controls' delegates, recording the focus calls in one log and answering as told.
struct FocusLog : ui::TextFieldDelegate, ui::TextViewDelegate {
    bool shouldBeginEditing(ui::TextField&) override { return ask("shouldBegin", allowBegin); }
    bool shouldBeginEditing(ui::TextView&) override { return ask("shouldBegin", allowBegin); }
    void didBeginEditing(ui::TextField&) override { log.push_back("didBegin"); }
    void didBeginEditing(ui::TextView&) override { log.push_back("didBegin"); }
    bool shouldEndEditing(ui::TextField&) override { return ask("shouldEnd", allowEnd); }
    bool shouldEndEditing(ui::TextView&) override { return ask("shouldEnd", allowEnd); }
    void didEndEditing(ui::TextField&) override { log.push_back("didEnd"); }
    void didEndEditing(ui::TextView&) override { log.push_back("didEnd"); }

    // The field's control events, after its delegate's calls.
    void fieldBegan() { log.push_back("EditingDidBegin"); }
    void fieldEnded() { log.push_back("EditingDidEnd"); }

    // The question is logged before the preset answer is returned, so refused calls appear in the
    // log too.
    bool ask(const char* call, bool answer) {
        log.push_back(call);
        return answer;
    }

    bool allowBegin = true;
    bool allowEnd = true;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

class TextInputFocusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The cast names which of FocusLog's two delegate bases each control receives.
        field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(calls));
        field->addTarget(calls, &FocusLog::fieldBegan, ui::ControlEvent::EditingDidBegin);
        field->addTarget(calls, &FocusLog::fieldEnded, ui::ControlEvent::EditingDidEnd);
        view->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(calls));
    }
    void TearDown() override {
        // Ending is re-allowed first so that a test which refused it cannot keep focus into the
        // next test.
        calls->allowEnd = true;
        if (auto editing = ui::View::firstResponder())
            editing->resignFirstResponder();
    }

    std::shared_ptr<FocusLog> calls = std::make_shared<FocusLog>();
    std::shared_ptr<ui::TextField> field = ui::TextField::create({0, 0, 200, 30});
    std::shared_ptr<ui::TextView> view = ui::TextView::create({0, 40, 200, 100});
};

TEST_F(TextInputFocusTest, TheDelegateIsAskedBeforeAndToldAfterEachStep) {
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    // Each step asks the delegate, then tells it, and only then fires the field's control event.
    EXPECT_EQ(calls->log, (Log{"shouldBegin", "didBegin", "EditingDidBegin", "shouldEnd", "didEnd",
                               "EditingDidEnd"}));

    calls->log.clear();
    EXPECT_TRUE(view->becomeFirstResponder());
    EXPECT_TRUE(view->becomeFirstResponder()) << "already editing: nobody is asked again";
    EXPECT_TRUE(view->resignFirstResponder());
    EXPECT_TRUE(view->resignFirstResponder()) << "not editing: nobody is asked";
    EXPECT_EQ(calls->log, (Log{"shouldBegin", "didBegin", "shouldEnd", "didEnd"}));
}

TEST_F(TextInputFocusTest, ARefusalLeavesTheFocusWhereItWas) {
    calls->allowBegin = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(view->becomeFirstResponder());
    EXPECT_EQ(ui::View::firstResponder(), nullptr);
    EXPECT_EQ(calls->log, (Log{"shouldBegin", "shouldBegin"}));

    calls->allowBegin = true;
    calls->allowEnd = false;
    ASSERT_TRUE(view->becomeFirstResponder());
    calls->log.clear();
    EXPECT_FALSE(view->resignFirstResponder());
    // The field's own delegate allows beginning, but taking focus also needs the view to end
    // editing, which is refused, so the log gains "shouldBegin" then "shouldEnd".
    EXPECT_FALSE(field->becomeFirstResponder()) << "the view keeps the keyboard";
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_EQ(calls->log, (Log{"shouldEnd", "shouldBegin", "shouldEnd"}))
        << "the field was allowed to begin, the view not to let go";
}

// A control that cannot take the keyboard takes no typing either, and asks nobody.
TEST_F(TextInputFocusTest, ADisabledFieldOrAReadOnlyViewNeitherFocusesNorTakesTyping) {
    field->setEnabled(false);
    view->setEditable(false);
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(view->becomeFirstResponder());
    EXPECT_FALSE(field->insertText("a"));
    EXPECT_FALSE(view->insertText("a"));
    // setText from code still changes a read-only view; only simulated editing is blocked.
    view->setText("ab");
    EXPECT_FALSE(view->deleteBackward());
    EXPECT_EQ(view->text(), "ab");
    // Neither control asked its delegate anything, since neither could take focus.
    EXPECT_TRUE(calls->log.empty());
}

}  // namespace
