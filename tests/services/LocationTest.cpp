/*
 * Exercises the location manager against the shared location service, which the tests steer with
 * setPosition, setPromptAnswer, changeAuthorizationStatus and fail. A manager reports only after
 * it has asked for authorization, the answer has granted it, and updating has been started.
 * Positions and errors reach its delegate from the loop, not during the call that caused them. The
 * delegate is held weakly, and a freed manager or one that was never started hears nothing.
 */
#include "ServicesFixture.h"

#include "platform/services/location/LocationManager.h"

namespace loc = services::location;

namespace {

// Keeps the last coordinate of each reported batch and each error code, in arrival order.
class Listener : public loc::LocationManagerDelegate {
  public:
    void didUpdateLocations(loc::LocationManager&,
                            const std::vector<loc::Location>& locations) override {
        updates.push_back(locations.back().coordinate);
    }
    void didFailWithError(loc::LocationManager&, const loc::LocationError& error) override {
        errors.push_back(error.code);
    }
    std::vector<services::Coordinate> updates;
    std::vector<int> errors;
};

class LocationTest : public ServicesTest {
  protected:
    loc::LocationService& service() { return loc::LocationService::shared(); }

    // Asks for authorization before starting and hands over the shared listener as delegate.
    std::shared_ptr<loc::LocationManager> startedManager() {
        auto m = loc::LocationManager::create();
        m->requestAlwaysAuthorization();
        m->setDesiredAccuracy(loc::LocationManager::kAccuracyBest);
        m->setDelegate(listener);
        m->startUpdatingLocation();
        return m;
    }

    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    // A fixed position, with accuracy 5, used as the known location in most tests.
    const loc::Location here{{39.915123, 116.404456}, 5};
};

}  // namespace

TEST_F(LocationTest, NoPositionKnownByDefault) {
    auto manager = startedManager();
    runLoop();
    EXPECT_TRUE(listener->updates.empty());
    EXPECT_TRUE(listener->errors.empty());
    // With no position known, the manager's cached location stays empty and the requested accuracy
    // is kept as set.
    EXPECT_FALSE(manager->location());
    EXPECT_EQ(manager->desiredAccuracy(), loc::LocationManager::kAccuracyBest);
}

TEST_F(LocationTest, KnownPositionIsReportedFromTheLoopAndEveryMoveAfter) {
    service().setPosition(here);
    auto manager = startedManager();
    // Starting does not report synchronously, even though a position is already known.
    EXPECT_TRUE(listener->updates.empty());
    runLoop();
    ASSERT_EQ(listener->updates.size(), 1u);
    EXPECT_EQ(listener->updates[0], here.coordinate);

    service().setPosition(loc::Location{{31.2, 121.5}, 5});
    runLoop();
    ASSERT_EQ(listener->updates.size(), 2u);
    EXPECT_EQ(listener->updates[1].latitude, 31.2);
    // The manager's cached location follows the latest move.
    EXPECT_EQ(manager->location()->coordinate.longitude, 121.5);
}

TEST_F(LocationTest, PositionSetWhileUpdatingArrivesAfterStart) {
    auto manager = startedManager();
    runLoop();
    service().setPosition(here);
    runLoop();
    EXPECT_EQ(listener->updates, std::vector<services::Coordinate>{here.coordinate});
}

TEST_F(LocationTest, StartThenStopAtOnceReportsNothing) {
    service().setPosition(here);
    auto manager = startedManager();
    // Stopping before the loop runs cancels the queued first report, and the later move is not
    // reported either.
    manager->stopUpdatingLocation();
    runLoop();
    service().setPosition(here);
    runLoop();
    EXPECT_TRUE(listener->updates.empty());
}

TEST_F(LocationTest, PromptShowsOnceAndARefusalIsReportedAsError) {
    service().setPromptAnswer(loc::AuthorizationStatus::Denied);
    service().setPosition(here);
    auto manager = startedManager();
    // A second request does not prompt again: the count stays at one and the refusal stands.
    manager->requestAlwaysAuthorization();
    EXPECT_TRUE(manager->alwaysRequested());
    EXPECT_EQ(service().promptCount(), 1);
    EXPECT_EQ(service().authorizationStatus(), loc::AuthorizationStatus::Denied);
    runLoop();
    EXPECT_TRUE(listener->updates.empty());
    // The refusal arrives as a single denied error and no position, although a position was set.
    EXPECT_EQ(listener->errors, std::vector<int>{loc::kLocationDenied});
}

TEST_F(LocationTest, AnswerGivenAfterStartBeginsTheUpdates) {
    service().setPosition(here);
    auto manager = loc::LocationManager::create();
    manager->setDelegate(listener);
    // Started without asking for authorization, so nothing is reported. Once the request is made,
    // the known position follows from the loop.
    manager->startUpdatingLocation();
    runLoop();
    EXPECT_TRUE(listener->updates.empty());
    manager->requestAlwaysAuthorization();
    runLoop();
    EXPECT_EQ(listener->updates.size(), 1u);
}

TEST_F(LocationTest, PermissionChangedInSettingsReachesUpdatingManagers) {
    service().setPosition(here);
    auto manager = startedManager();
    runLoop();
    ASSERT_EQ(listener->updates.size(), 1u);
    // Revoking permission while updating reports the denied error to the updating manager.
    service().changeAuthorizationStatus(loc::AuthorizationStatus::Denied);
    runLoop();
    EXPECT_EQ(listener->errors, std::vector<int>{loc::kLocationDenied});
    // No position while refused; granting again resumes the reports.
    service().setPosition(here);
    runLoop();
    EXPECT_EQ(listener->updates.size(), 1u);
    service().changeAuthorizationStatus(loc::AuthorizationStatus::AuthorizedWhenInUse);
    runLoop();
    // Granting again reports the position without a new setPosition call, bringing the count to
    // two.
    EXPECT_EQ(listener->updates.size(), 2u);
}

TEST_F(LocationTest, FailuresReachUpdatingManagersOnly) {
    auto manager = startedManager();
    auto idleListener = std::make_shared<Listener>();
    auto idle = loc::LocationManager::create();
    idle->setDelegate(idleListener);
    // The idle manager has a delegate but was never started, so the failure skips it.
    service().fail({loc::kLocationUnknown});
    runLoop();
    EXPECT_EQ(listener->errors, std::vector<int>{loc::kLocationUnknown});
    EXPECT_TRUE(idleListener->errors.empty());
}

TEST_F(LocationTest, FreedDelegateOrManagerHearsNothing) {
    service().setPosition(here);
    auto manager = startedManager();
    std::weak_ptr<Listener> watch = listener;
    listener.reset();
    EXPECT_NO_THROW(runLoop());
    // The manager did not keep the listener alive, and the loop ran without touching it.
    EXPECT_TRUE(watch.expired());

    auto kept = std::make_shared<Listener>();
    auto freed = loc::LocationManager::create();
    freed->setDelegate(kept);
    freed->startUpdatingLocation();
    // Freeing the manager while updating stops delivery, even though its delegate is still alive.
    freed.reset();
    service().setPosition(here);
    runLoop();
    EXPECT_TRUE(kept->updates.empty());
}
