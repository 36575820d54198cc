/*
 * Configures five text field kinds, each a ComBaseTextField subclass whose static create wraps the
 * protected constructor in a shared_ptr. Each didMoveToSuperview runs the base hook first, then
 * sets the keyboard type, maxLen and, except for the password field, regStr, so these values are
 * applied again on every move into a superview.
 */
#include "common/ComTextFields.h"

std::shared_ptr<ComPwdTextField> ComPwdTextField::create(const gfx::Rect& frame) {
    return std::shared_ptr<ComPwdTextField>(new ComPwdTextField(frame));
}

void ComPwdTextField::didMoveToSuperview() {
    ComBaseTextField::didMoveToSuperview();
    setKeyboardType(ui::KeyboardType::Default);
    // regStr is not touched here, so any pattern set earlier stays in force.
    maxLen = 20;
}

std::shared_ptr<ComPhoneTextField> ComPhoneTextField::create(const gfx::Rect& frame) {
    return std::shared_ptr<ComPhoneTextField>(new ComPhoneTextField(frame));
}

void ComPhoneTextField::didMoveToSuperview() {
    ComBaseTextField::didMoveToSuperview();
    setKeyboardType(ui::KeyboardType::PhonePad);
    maxLen = 11;
    // One nonzero digit followed by any digits: "138" matches, "0138" does not.
    regStr = "^[1-9][0-9]*$";
}

std::shared_ptr<ComCaptchaTextField> ComCaptchaTextField::create(const gfx::Rect& frame) {
    return std::shared_ptr<ComCaptchaTextField>(new ComCaptchaTextField(frame));
}

void ComCaptchaTextField::didMoveToSuperview() {
    ComBaseTextField::didMoveToSuperview();
    setKeyboardType(ui::KeyboardType::NumberPad);
    maxLen = 6;
    // At least one digit and nothing else; with maxLen 6, "012345" fits.
    regStr = "^[0-9]+$";
}

std::shared_ptr<ComUserNameField> ComUserNameField::create(const gfx::Rect& frame) {
    return std::shared_ptr<ComUserNameField>(new ComUserNameField(frame));
}

void ComUserNameField::didMoveToSuperview() {
    ComBaseTextField::didMoveToSuperview();
    setKeyboardType(ui::KeyboardType::Default);
    maxLen = 20;
    // nullopt clears any pattern set earlier.
    regStr = std::nullopt;
}

std::shared_ptr<ComAddressField> ComAddressField::create(const gfx::Rect& frame) {
    return std::shared_ptr<ComAddressField>(new ComAddressField(frame));
}

void ComAddressField::didMoveToSuperview() {
    ComBaseTextField::didMoveToSuperview();
    setKeyboardType(ui::KeyboardType::Default);
    maxLen = 50;
    regStr = std::nullopt;
}
