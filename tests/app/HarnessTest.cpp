/*
 * Checks the test harness itself. AppTest must start with no user key, no stored userId, the
 * request object aimed at the stub server, no overlay history and no screen. Its find, type and
 * tap helpers must act only on views of the visible screen. FormScreen is a small controller
 * pushed onto the main navigation stack to give those helpers a field, a button and a hidden label
 * to work on.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/MainNavVC.h"
#include "common/ComObj.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "tests/harness/AppHarness.h"

namespace {

using testsupport::AppTest;

// A small form: a digits-only field, a button that copies it into a label, a hidden label.
class FormScreen : public ui::ViewController, public ui::TextFieldDelegate {
  public:
    // The constructor is protected, so instances exist only as shared_ptr. shared_from_this in
    // viewDidLoad needs that.
    static std::shared_ptr<FormScreen> create() {
        return std::shared_ptr<FormScreen>(new FormScreen());
    }
    void loadView() override {
        ui::ViewController::loadView();
        field = ui::TextField::create({20, 100, 200, 30});
        field->setPlaceholder("手机号");
        button = ui::Button::create({20, 150, 100, 40});
        button->setTitle("确定");
        result = ui::Label::create({20, 200, 200, 20});
        // Only the view holds this label. It is hidden, and it checks that the helpers skip hidden
        // views.
        auto secret = ui::Label::create({20, 230, 200, 20});
        secret->setText("hidden");
        secret->setHidden(true);
        for (const std::shared_ptr<ui::View>& v :
             std::initializer_list<std::shared_ptr<ui::View>>{field, button, result, secret})
            view()->addSubview(v);
    }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        // This is done here and not in the constructor, because field and button are created in
        // loadView, which runs first.
        field->setDelegate(std::static_pointer_cast<FormScreen>(shared_from_this()));
        button->addTarget(this, &FormScreen::onOK, ui::ControlEvent::TouchUpInside);
    }
    bool shouldChangeCharactersInRange(ui::TextField&, ui::TextRange,
                                       const std::string& replacement) override {
        // A replacement is accepted only if every character is a digit, and an empty replacement
        // passes. Typing "13a" one character at a time therefore keeps "13".
        return replacement.find_first_not_of("0123456789") == std::string::npos;
    }
    void onOK() { result->setText("got " + field->text()); }

    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::Label> result;

  protected:
    FormScreen() = default;
};

TEST_F(AppTest, HarnessStartsFromAnEmptyStatePointedAtTheStubServer) {
    EXPECT_FALSE(getComObj()->userKey().has_value());
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("userId"), std::nullopt);
    EXPECT_EQ(getComObj()->reqObj->baseAddress(), server.baseAddress());
    EXPECT_TRUE(overlayHistory().empty());
    EXPECT_EQ(visibleController(), nullptr) << "nothing before launch";

    server.answer("ping", nlohmann::json{{"status", 0}});
    bool answered = false;
    // The success handler sets answered and the failure handler ignores the error. pumpUntil runs
    // the loop until the answer comes.
    getComObj()->reqObj->GET(
        "ping", {}, [&](nlohmann::json&) { answered = true; }, [](const net::HttpError&) {});
    EXPECT_TRUE(pumpUntil([&] { return answered; }));
    EXPECT_EQ(server.requestCount("ping"), 1u);
}

TEST_F(AppTest, HarnessFindsTypesAndTapsOnTheVisibleScreen) {
    launch();
    auto form = FormScreen::create();
    mainNav()->pushViewController(form, true);
    finishTransitions();
    ASSERT_EQ(visible<FormScreen>(), form);

    auto field = findField("手机号");
    ASSERT_EQ(field, form->field);
    // typeText reports false when the delegate refused any character.
    EXPECT_FALSE(typeText(field, "13a")) << "the field's filter refuses the letter";
    EXPECT_EQ(field->text(), "13");
    EXPECT_TRUE(tapText("确定"));
    EXPECT_TRUE(hasText("got 13"));
    EXPECT_EQ(findButton("确定"), form->button);
    EXPECT_FALSE(hasText("hidden")) << "hidden views are not found";
    // The hidden label is left out, so result is the only label found.
    EXPECT_EQ(findAll<ui::Label>(), std::vector<std::shared_ptr<ui::Label>>{form->result});

    // Popping the form leaves the first tab's controller visible.
    goBack();
    EXPECT_EQ(visibleController(), mainTab()->viewControllers()[0]);
}

}  // namespace
