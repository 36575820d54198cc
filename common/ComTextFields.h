#pragma once

// The kinds of input the account and address screens ask for. Each applies its keyboard, maxLen
// and regStr every time it enters a superview, replacing values given earlier.

#include <memory>

#include "common/ComBaseTextField.h"

// Passwords: default keyboard, 20 units; regStr left as given.
class ComPwdTextField : public ComBaseTextField {
  public:
    static std::shared_ptr<ComPwdTextField> create(const gfx::Rect& frame = {});
    void didMoveToSuperview() override;

  protected:
    using ComBaseTextField::ComBaseTextField;
};

// Mobile numbers: phone pad, 11 digits, the first not 0.
class ComPhoneTextField : public ComBaseTextField {
  public:
    static std::shared_ptr<ComPhoneTextField> create(const gfx::Rect& frame = {});
    void didMoveToSuperview() override;

  protected:
    using ComBaseTextField::ComBaseTextField;
};

// SMS verification codes: number pad, 6 digits.
class ComCaptchaTextField : public ComBaseTextField {
  public:
    static std::shared_ptr<ComCaptchaTextField> create(const gfx::Rect& frame = {});
    void didMoveToSuperview() override;

  protected:
    using ComBaseTextField::ComBaseTextField;
};

// User names: default keyboard, 20 units, any characters.
class ComUserNameField : public ComBaseTextField {
  public:
    static std::shared_ptr<ComUserNameField> create(const gfx::Rect& frame = {});
    void didMoveToSuperview() override;

  protected:
    using ComBaseTextField::ComBaseTextField;
};

// Address lines: default keyboard, 50 units, any characters.
class ComAddressField : public ComBaseTextField {
  public:
    static std::shared_ptr<ComAddressField> create(const gfx::Rect& frame = {});
    void didMoveToSuperview() override;

  protected:
    using ComBaseTextField::ComBaseTextField;
};
