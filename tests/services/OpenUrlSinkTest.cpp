#include "ServicesFixture.h"

using services::OpenUrlSink;

TEST_F(ServicesTest, SinkDeliversFromTheLoopInOrder) {
    OpenUrlSink::shared().open("a://one");
    OpenUrlSink::shared().open("b://two");
    EXPECT_TRUE(incoming.empty());
    runLoop();
    EXPECT_EQ(incoming, (std::vector<std::string>{"a://one", "b://two"}));
    EXPECT_EQ(OpenUrlSink::shared().history(), incoming);
}

TEST_F(ServicesTest, SinkWithoutHandlerDropsAndResetDropsQueuedUrls) {
    OpenUrlSink::shared().setHandler(nullptr);
    OpenUrlSink::shared().open("a://nobody");
    EXPECT_NO_THROW(runLoop());

    int delivered = 0;
    OpenUrlSink::shared().setHandler([&](const std::string&) { return ++delivered, true; });
    OpenUrlSink::shared().open("a://stale");
    OpenUrlSink::resetShared();
    OpenUrlSink::shared().setHandler([&](const std::string&) { return ++delivered, true; });
    runLoop();
    EXPECT_EQ(delivered, 0);
}

TEST_F(ServicesTest, EveryLibraryRecordsTheUrlsItIsOffered) {
    OpenUrlSink::shared().open("other://x");
    runLoop();
    using Offer = services::OfferedUrls::Offer;
    EXPECT_EQ(services::OfferedUrls::shared().offers(),
              (std::vector<Offer>{
                  {"alipay", "other://x"}, {"qq", "other://x"}, {"wechat", "other://x"}}));
}
