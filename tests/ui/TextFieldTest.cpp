/*
 * Tests editing in TextField and TextView through UserInput's simulated typing, pasting and
 * deleting, and the UTF-16 helpers that measure and splice UTF-8 text. In the fixture, Filter is
 * the field's delegate and logs every range and replacement it is asked about, while Events logs
 * the text after each EditingChanged event. Each test compares both logs with the final text and
 * selection. All ranges count UTF-16 units, so a character outside the BMP takes two.
 */
#include <gtest/gtest.h>

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UserInput.h"

using ui::TextField;
using ui::TextRange;
using ui::UserInput;

namespace {

// A filter that records what it was asked and refuses digits beyond `limit` UTF-16 units.
struct Filter : ui::TextFieldDelegate {
    // The check counts the net length after the edit: current units, minus the units being
    // replaced, plus the inserted units. With limit 5 and text "abc", replacing {1, 2} by "1234"
    // gives 3 - 2 + 4 = 5 and passes, while appending "def" gives 6 and is refused.
    bool shouldChangeCharactersInRange(TextField& field, TextRange range,
                                       const std::string& replacement) override {
        asked.push_back({range, replacement});
        // An empty replacement is a deletion, so deletions are always allowed and neither the
        // limit nor the 'x' rule applies to them.
        if (replacement.empty())
            return true;
        return ui::utf16Length(field.text()) - range.length + ui::utf16Length(replacement) <=
                   limit &&
               replacement.find('x') == std::string::npos;
    }
    // Every question is kept in order, refused ones included, so tests read back() for the latest
    // call.
    std::vector<std::pair<TextRange, std::string>> asked;
    std::size_t limit = 100;
};

struct Events : std::enable_shared_from_this<Events> {
    // Records the text after each user edit; a setText call from code adds nothing here.
    void onChanged(TextField& f) { texts.push_back(f.text()); }
    std::vector<std::string> texts;
};

class TextFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        field->setDelegate(filter);
        field->addTarget(events, &Events::onChanged, ui::ControlEvent::EditingChanged);
    }
    std::shared_ptr<TextField> field = TextField::create({0, 0, 200, 30});
    std::shared_ptr<Filter> filter = std::make_shared<Filter>();
    std::shared_ptr<Events> events = std::make_shared<Events>();
};

TEST(Utf16Test, CountsAndReplacesInUtf16Units) {
    const std::string face = "\xF0\x9F\x98\x80";  // outside the BMP: two units
    EXPECT_EQ(ui::utf16Length("abc"), 3u);
    EXPECT_EQ(ui::utf16Length("取票"), 2u);
    // One unit for each ASCII letter and two for the character outside the BMP make 4.
    EXPECT_EQ(ui::utf16Length("a" + face + "b"), 4u);
    EXPECT_EQ(ui::replacingRange("a" + face + "b", {1, 2}, "-"), "a-b");
    EXPECT_EQ(ui::replacingRange("取票码", {1, 1}, "x"), "取x码");
    EXPECT_EQ(ui::replacingRange("ab", {5, 3}, "c"), "abc");  // clamped
    // At offset 3, characterBefore returns the whole two-unit character starting at 1, never half
    // of it; at offset 0 the range is empty.
    EXPECT_EQ(ui::characterBefore("a" + face, 3), (TextRange{1, 2}));
    EXPECT_EQ(ui::characterBefore("ab", 0), (TextRange{0, 0}));
    EXPECT_EQ(ui::characters("a取" + face).size(), 3u);
}

TEST_F(TextFieldTest, TypingGoesThroughTheFilterOneCharacterAtATime) {
    // Typing asks the filter once per character; the second question inserts "b" at offset 1 with
    // nothing replaced.
    EXPECT_TRUE(UserInput::typeText(field, "ab"));
    EXPECT_EQ(field->text(), "ab");
    ASSERT_EQ(filter->asked.size(), 2u);
    EXPECT_EQ(filter->asked[1], (std::pair<TextRange, std::string>{{1, 0}, "b"}));
    EXPECT_EQ(events->texts, (std::vector<std::string>{"a", "ab"}));
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(TextFieldTest, ARefusedCharacterLeavesTheText) {
    // The refused 'x' makes typeText return false, yet the following "b" is still typed, and no
    // change event fires for the refused character.
    EXPECT_FALSE(UserInput::typeText(field, "axb"));
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(events->texts, (std::vector<std::string>{"a", "ab"}));
}

TEST_F(TextFieldTest, RangesAfterANonBmpCharacterCountTwoUnits) {
    UserInput::typeText(field, "\xF0\x9F\x98\x80");
    UserInput::typeText(field, "z");
    // The caret sits after both units of the first character, so "z" is asked about at offset 2.
    EXPECT_EQ(filter->asked.back().first, (TextRange{2, 0}));
    EXPECT_TRUE(UserInput::deleteBackward(field, 1));
    // The first deletion removed "z"; this one removes the whole two-unit character as range {0,
    // 2} with an empty replacement.
    EXPECT_TRUE(UserInput::deleteBackward(field, 1));
    EXPECT_EQ(filter->asked.back(), (std::pair<TextRange, std::string>{{0, 2}, ""}));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(UserInput::deleteBackward(field, 1));  // nothing left to delete
}

TEST_F(TextFieldTest, PasteIsJudgedAsAWhole) {
    filter->limit = 5;
    UserInput::typeText(field, "abc");
    // The paste is judged in one call: 3 + 3 = 6 exceeds the limit of 5, so none of it is
    // inserted.
    EXPECT_FALSE(UserInput::paste(field, "def"));
    EXPECT_EQ(field->text(), "abc");
    field->setSelectedRange({1, 2});  // replacing a selection counts only the net change
    EXPECT_TRUE(UserInput::paste(field, "1234"));
    EXPECT_EQ(filter->asked.back(), (std::pair<TextRange, std::string>{{1, 2}, "1234"}));
    EXPECT_EQ(field->text(), "a1234");
    // After replacing, the caret collapses behind the inserted text: 1 + 4 = 5.
    EXPECT_EQ(field->selectedRange(), (TextRange{5, 0}));
}

TEST_F(TextFieldTest, DeletingASelectionDeletesItAll) {
    field->setText("密码123");
    // setText puts the caret at the end, counted in UTF-16 units: two CJK characters plus three
    // digits make 5.
    EXPECT_EQ(field->selectedRange(), (TextRange{5, 0}));
    field->setSelectedRange({0, 2});
    // With a non-empty selection, deleteBackward removes the two selected characters rather than
    // one character before the caret.
    EXPECT_TRUE(UserInput::deleteBackward(field));
    EXPECT_EQ(field->text(), "123");
}

TEST_F(TextFieldTest, SettingTheTextInCodeAsksNobody) {
    field->setText("13800000000");
    EXPECT_TRUE(filter->asked.empty());
    EXPECT_TRUE(events->texts.empty());
}

TEST_F(TextFieldTest, EditingFocusMovesBetweenFields) {
    auto other = TextField::create();
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    auto parent = ui::View::create();
    parent->addSubview(other);
    // endEditing(true) on the parent resigns the focused field inside it, leaving no first
    // responder.
    EXPECT_TRUE(parent->endEditing(true));
    EXPECT_EQ(ui::View::firstResponder(), nullptr);
    field->setEnabled(false);
    EXPECT_FALSE(UserInput::typeText(field, "a"));
}

TEST(TextViewTest, PlaceholderShowsWhileEmptyAndTypingIsFiltered) {
    struct NoNewline : ui::TextViewDelegate {
        bool shouldChangeTextInRange(ui::TextView&, TextRange, const std::string& t) override {
            // Only a lone newline is refused; typing delivers one character at a time, so the
            // first character passes and "\n" is refused on its own.
            return t != "\n";
        }
        void didChange(ui::TextView&) override { ++changes; }
        int changes = 0;
    };
    auto view = ui::TextView::create();
    auto delegate = std::make_shared<NoNewline>();
    view->setDelegate(delegate);
    view->setPlaceholder("说点什么");
    view->setPlaceholderColor(gfx::Color::grayColor());
    EXPECT_TRUE(view->isShowingPlaceholder());
    EXPECT_FALSE(UserInput::typeText(view, "好\n"));
    EXPECT_EQ(view->text(), "好");
    EXPECT_EQ(delegate->changes, 1);
    EXPECT_FALSE(view->isShowingPlaceholder());
}

}  // namespace

// A keyboard never produces bytes that are not UTF-8: pasted or set, they become U+FFFD, and the
// filter judges the text that will really be inserted.
TEST_F(TextFieldTest, TextIsAlwaysValidUtf8) {
    const std::string bad = "\xEF\xBF\xBD";
    EXPECT_TRUE(UserInput::paste(field,
                                 "a\xFF"
                                 "b"));
    EXPECT_EQ(field->text(), "a" + bad + "b");
    ASSERT_FALSE(filter->asked.empty());
    EXPECT_EQ(filter->asked.back().second, "a" + bad + "b");
    field->setText("\xC3(\xED\xA0\x80");
    EXPECT_EQ(field->text(), bad + "(" + bad + bad + bad);
    // Each replacement character and "(" is one UTF-16 unit, so the five characters leave the
    // caret at 5.
    EXPECT_EQ(field->selectedRange(), (TextRange{5, 0}));

    auto view = ui::TextView::create({0, 0, 200, 100});
    EXPECT_TRUE(UserInput::paste(view, "好\xE5\xB0"));
    EXPECT_EQ(view->text(), "好" + bad + bad);
    view->setText("\xFF");
    EXPECT_EQ(view->text(), bad);
}
