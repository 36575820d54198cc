/*
 * Declares the feedback screen, made only through create, holding its text view weakly.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

// Feedback to the brand: one text, sent as typed.
class SuggestionVC : public ui::ViewController {
  public:
    static std::shared_ptr<SuggestionVC> create();
    std::string className() const override { return "SuggestionVC"; }

    // Set in loadView; it expires if the view hierarchy drops the text view.
    std::weak_ptr<ui::TextView> uiCommentText;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void onSubmit(ui::Button& sender);
    void reqComment();
    void onBack(ui::Button& sender);

  protected:
    SuggestionVC() = default;
};
