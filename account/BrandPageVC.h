#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

// A page of the brand's web site in a web view, loaded once when the screen loads. Loading
// errors show nothing: the page stays blank.
class BrandPageVC : public ui::ViewController {
  public:
    std::weak_ptr<ui::WebView> uiWebView;

    void loadView() override;
    void viewDidLoad() override;
    void onBack(ui::Button& sender);

    // The page's address: the brand's web host joined with the page's path and query.
    std::string pageAddress() const;

  protected:
    BrandPageVC(std::string title, std::string page);

  private:
    std::string page_;
};
