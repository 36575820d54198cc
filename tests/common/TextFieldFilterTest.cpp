/*
 * Tests the input filter of ComBaseTextField and its subclasses. Each subclass applies its
 * keyboard type, maximum length and pattern every time it enters a superview, replacing earlier
 * values, and sets itself as its own delegate. An edit is judged on the whole text it would
 * produce. Length is counted in UTF-16 units against maxLen, and the full result must match
 * regStr. Deletions pass regardless of the pattern. UserInput reports whether each edit was
 * accepted.
 */
#include <gtest/gtest.h>

#include "common/ComBaseTextField.h"
#include "common/ComTextFields.h"
#include "platform/ui/UserInput.h"

using ui::UserInput;

namespace {

// A field placed in a superview, as the storyboards place them: that is when settings apply.
template <class Field>
std::shared_ptr<Field> placed(std::shared_ptr<ui::View>& parent) {
    // Adding the field to parent is what triggers the subclass settings.
    auto field = Field::create({0, 0, 200, 30});
    parent->addSubview(field);
    return field;
}

class ComTextFieldTest : public ::testing::Test {
  protected:
    std::shared_ptr<ui::View> parent = ui::View::create({0, 0, 375, 667});
};

}  // namespace

TEST_F(ComTextFieldTest, SettingsApplyOnEnteringSuperview) {
    struct Expect {
        std::shared_ptr<ComBaseTextField> field;
        ui::KeyboardType keyboard;
        long maxLen;
        std::optional<std::string> regStr;
    };
    std::vector<Expect> cases = {
        {ComPwdTextField::create(), ui::KeyboardType::Default, 20, std::nullopt},
        {ComPhoneTextField::create(), ui::KeyboardType::PhonePad, 11, "^[1-9][0-9]*$"},
        {ComCaptchaTextField::create(), ui::KeyboardType::NumberPad, 6, "^[0-9]+$"},
        {ComUserNameField::create(), ui::KeyboardType::Default, 20, std::nullopt},
        {ComAddressField::create(), ui::KeyboardType::Default, 50, std::nullopt},
    };
    for (auto& c : cases) {
        // Values given earlier (storyboard or code) are replaced.
        c.field->maxLen = 3;
        c.field->setKeyboardType(ui::KeyboardType::URL);
        EXPECT_EQ(c.field->delegate(), nullptr);
        parent->addSubview(c.field);
        EXPECT_EQ(c.field->keyboardType(), c.keyboard);
        EXPECT_EQ(c.field->maxLen, c.maxLen);
        EXPECT_EQ(c.field->regStr, c.regStr);
        // The field is its own delegate, compared by raw pointer.
        EXPECT_EQ(c.field->delegate().get(), static_cast<ui::TextFieldDelegate*>(c.field.get()));
    }
}

TEST_F(ComTextFieldTest, PasswordFieldKeepsAPatternGivenElsewhere) {
    auto field = ComPwdTextField::create();
    field->regStr = "^[a-z]*$";
    parent->addSubview(field);
    // The password field sets no pattern of its own, so one given beforehand survives placement
    // and still rejects an upper-case letter.
    EXPECT_EQ(field->regStr, "^[a-z]*$");
    EXPECT_FALSE(UserInput::typeText(field, "A"));
}

TEST_F(ComTextFieldTest, SettingsApplyAgainOnEveryMove) {
    auto field = placed<ComPhoneTextField>(parent);
    field->maxLen = 30;
    auto other = ui::View::create();
    other->addSubview(field);
    // Moving to another superview applies the settings again, turning 30 back into 11.
    EXPECT_EQ(field->maxLen, 11);
}

TEST_F(ComTextFieldTest, PlainFieldWithZeroMaxLenAllowsOnlyDeletion) {
    auto field = placed<ComBaseTextField>(parent);
    // A base field keeps maxLen 0, so every insertion is too long, while deletion still shrinks
    // the text.
    EXPECT_FALSE(UserInput::typeText(field, "a"));
    EXPECT_EQ(field->text(), "");
    field->setText("abc");
    EXPECT_TRUE(UserInput::deleteBackward(field));
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(ComTextFieldTest, PhoneField) {
    auto field = placed<ComPhoneTextField>(parent);
    // "0" fails "^[1-9][0-9]*$". After "1", ten more digits make 11, and a twelfth digit passes
    // maxLen.
    EXPECT_FALSE(UserInput::typeText(field, "0"));  // no leading 0
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(UserInput::typeText(field, "a"));
    EXPECT_TRUE(UserInput::typeText(field, "1"));
    EXPECT_FALSE(UserInput::typeText(field, "x"));
    EXPECT_TRUE(UserInput::typeText(field, "3800138000"));
    EXPECT_EQ(field->text(), "13800138000");
    EXPECT_FALSE(UserInput::typeText(field, "1"));  // a twelfth digit
    EXPECT_EQ(field->text(), "13800138000");
}

TEST_F(ComTextFieldTest, CaptchaField) {
    auto field = placed<ComCaptchaTextField>(parent);
    // The captcha pattern allows a leading 0, unlike the phone field.
    EXPECT_TRUE(UserInput::typeText(field, "012345"));
    EXPECT_FALSE(UserInput::typeText(field, "6"));
    EXPECT_EQ(field->text(), "012345");
}

TEST_F(ComTextFieldTest, DeletionIsAllowedEvenWhenTheRestBreaksThePattern) {
    auto field = placed<ComPhoneTextField>(parent);
    field->setText("10345");
    field->setSelectedRange({0, 1});
    // Removing the "1" leaves "0345", which the phone pattern rejects, yet the deletion is
    // accepted.
    EXPECT_TRUE(UserInput::deleteBackward(field));
    EXPECT_EQ(field->text(), "0345");
    // And a pasted letter into that text is still refused.
    EXPECT_FALSE(UserInput::paste(field, "a"));
}

TEST_F(ComTextFieldTest, ReplacingASelectionCountsTheNetChange) {
    auto field = placed<ComPwdTextField>(parent);
    field->setText(std::string(20, 'p'));
    field->setSelectedRange({5, 3});
    // Replacing 3 units with 1 gives a length of 20 - 3 + 1 = 18, within the limit of 20.
    EXPECT_TRUE(UserInput::typeText(field, "Q"));
    EXPECT_EQ(field->text(), "pppppQpppppppppppp");  // 5 + 1 + 12
    // Full again at 20 with a single selected unit: a two-unit paste would make 21.
    field->setText(std::string(20, 'p'));
    field->setSelectedRange({0, 1});
    EXPECT_FALSE(UserInput::paste(field, "ab"));
    EXPECT_TRUE(UserInput::paste(field, "a"));
}

TEST_F(ComTextFieldTest, APasteIsJudgedWhole) {
    auto field = placed<ComUserNameField>(parent);
    // A paste is accepted or refused whole, never cut to fit, so 21 units leave the field empty.
    EXPECT_FALSE(UserInput::paste(field, std::string(21, 'n')));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(UserInput::paste(field, std::string(20, 'n')));

    auto code = placed<ComCaptchaTextField>(parent);
    EXPECT_FALSE(UserInput::paste(code, "12a4"));
    EXPECT_EQ(code->text(), "");
}

TEST_F(ComTextFieldTest, LengthsCountUtf16Units) {
    auto field = placed<ComAddressField>(parent);
    // 25 Chinese characters are 25 units; an emoji outside the BMP is 2.
    std::string line;
    for (int i = 0; i < 24; ++i)
        line += "路";
    // These 24 characters are one unit each, so the field holds 24 after this paste.
    EXPECT_TRUE(UserInput::paste(field, line));
    EXPECT_TRUE(UserInput::paste(field, std::string(24, 'a')));  // 48
    // 48 + 1 + 2 = 51 passes the limit of 50, while the emoji alone brings the length to exactly
    // 50.
    EXPECT_FALSE(UserInput::paste(field, "a😀"));                 // would be 51
    EXPECT_TRUE(UserInput::paste(field, "😀"));                   // 50
    EXPECT_EQ(ui::utf16Length(field->text()), 50u);
}

TEST_F(ComTextFieldTest, UnusablePatternLetsNothingThrough) {
    auto field = placed<ComBaseTextField>(parent);
    field->maxLen = 10;
    // A pattern that fails to compile refuses every insertion, and an empty pattern turns the
    // check off.
    field->regStr = "([";
    EXPECT_FALSE(UserInput::typeText(field, "1"));
    field->regStr = "";
    EXPECT_TRUE(UserInput::typeText(field, "1"));
}

TEST_F(ComTextFieldTest, TheWholeTextMustFitThePattern) {
    // "$" alone would match before a final line break: the whole new text must fit.
    struct Case {
        std::shared_ptr<ComBaseTextField> field;
        const char* text;
    };
    const Case cases[] = {
        {placed<ComPhoneTextField>(parent), "1380013800\n"},
        {placed<ComPhoneTextField>(parent), "1380013800\r"},
        {placed<ComPhoneTextField>(parent), "1380013800\u2028"},
        {placed<ComCaptchaTextField>(parent), "12345\n"},
        {placed<ComCaptchaTextField>(parent), "\n12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each text fits the pattern only if a trailing or leading line break is ignored, so
        // whole-text matching refuses it.
        EXPECT_FALSE(UserInput::paste(c.field, c.text));
        EXPECT_EQ(c.field->text(), "");
    }
    auto code = placed<ComCaptchaTextField>(parent);
    ASSERT_TRUE(UserInput::paste(code, "12345"));
    // A typed line break after valid digits is refused the same way.
    EXPECT_FALSE(UserInput::typeText(code, "\n"));
    EXPECT_EQ(code->text(), "12345");
}
