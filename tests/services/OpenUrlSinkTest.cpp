/*
 * Tests the shared URL sink through which opened URLs reach the application. open only queues a
 * URL; the loop hands each one, in order, to the handler and adds it to a short history. Each
 * library also records the URLs it is offered, and resetShared drops whatever is still queued.
 */
#include "ServicesFixture.h"

using services::OpenUrlSink;

TEST_F(ServicesTest, SinkDeliversFromTheLoopInOrder) {
    OpenUrlSink::shared().open("a://one");
    OpenUrlSink::shared().open("b://two");
    // Nothing is delivered inside open.
    EXPECT_TRUE(incoming.empty());
    runLoop();
    EXPECT_EQ(incoming, (std::vector<std::string>{"a://one", "b://two"}));
    EXPECT_EQ(OpenUrlSink::shared().history(), incoming);
}

TEST_F(ServicesTest, SinkWithoutHandlerDropsAndResetDropsQueuedUrls) {
    OpenUrlSink::shared().setHandler(nullptr);
    OpenUrlSink::shared().open("a://nobody");
    // With no handler set, the URL is dropped without error.
    EXPECT_NO_THROW(runLoop());

    int delivered = 0;
    OpenUrlSink::shared().setHandler([&](const std::string&) { return ++delivered, true; });
    OpenUrlSink::shared().open("a://stale");
    // The reset discards the queued URL, so the handler set afterwards receives nothing.
    OpenUrlSink::resetShared();
    OpenUrlSink::shared().setHandler([&](const std::string&) { return ++delivered, true; });
    runLoop();
    EXPECT_EQ(delivered, 0);
}

TEST_F(ServicesTest, EveryLibraryRecordsTheUrlsItIsOffered) {
    OpenUrlSink::shared().open("other://x");
    runLoop();
    using Offer = services::OfferedUrls::Offer;
    // A URL no library claims is offered to all three libraries, in this order.
    EXPECT_EQ(services::OfferedUrls::shared().offers(),
              (std::vector<Offer>{
                  {"alipay", "other://x"}, {"qq", "other://x"}, {"wechat", "other://x"}}));
}

// A stream of calls keeps only a short history: the latest URLs, in order.
TEST_F(ServicesTest, HistoriesOfIncomingUrlsStayShort) {
    std::vector<std::string> opened;
    for (int i = 0; i < 1000; ++i) {
        opened.push_back("tencent1://auth?result=ok&token=T" + std::to_string(i));
        OpenUrlSink::shared().open(opened.back());
    }
    runLoop();
    const auto& history = OpenUrlSink::shared().history();
    ASSERT_FALSE(history.empty());
    EXPECT_LT(history.size(), 100u);
    // The kept history is exactly the tail of what was opened.
    EXPECT_TRUE(std::equal(history.begin(), history.end(), opened.end() - history.size()));

    const auto& offers = services::OfferedUrls::shared().offers();
    ASSERT_FALSE(offers.empty());
    EXPECT_LT(offers.size(), 100u);
    EXPECT_EQ(offers.back(), (services::OfferedUrls::Offer{"wechat", opened.back()}));
    // Offers come in threes per URL and end with wechat, so the oldest kept offer belongs to the
    // URL (size + 2) / 3 from the end. With 98 offers kept, (98 + 2) / 3 = 33, which gives
    // opened[967].
    EXPECT_EQ(offers.front().url, opened[opened.size() - (offers.size() + 2) / 3]);
}
