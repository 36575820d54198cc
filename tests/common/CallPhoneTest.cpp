#include <gtest/gtest.h>

#include "common/ComPhone.h"
#include "platform/ui/Application.h"

TEST(CallPhone, AddressOfTheNumber) {
    struct Case {
        std::string number, url;
    };
    for (auto& c : std::vector<Case>{
             {"4006506688", "telprompt://4006506688"},
             {"+86-10-12345678", "telprompt://+86-10-12345678"},
             // "#" would end the address: what follows it would drop out as a fragment.
             {"*123#", "telprompt://*123%23"},
             {"10086#123", "telprompt://10086%23123"},
             // What the server might send around a number cannot change the address.
             {"400 650 6688", "telprompt://400%20650%206688"},
             {"010-8888 转 2", "telprompt://010-8888%20%E8%BD%AC%202"},
             {"12a&x=1/../@evil", "telprompt://12%61%26%78%3D1%2F%2E%2E%2F%40%65%76%69%6C"},
             {"", "telprompt://"},
         }) {
        EXPECT_EQ(phoneURLString(c.number), c.url) << c.number;
    }
}

TEST(CallPhone, AsksTheApplicationToOpenIt) {
    ui::Application::resetShared();
    callPhone("400 650&6688");
    EXPECT_EQ(ui::Application::shared().openedURLs(),
              std::vector<std::string>{"telprompt://400%20650%266688"});
    ui::Application::resetShared();
}
