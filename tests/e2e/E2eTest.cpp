// Each *.sim script of this folder runs in the simulator (the dovrel executable, on a manual
// clock, with a fresh device) against the stand-in server started here on a free port. A script
// passes when every command of it succeeds; its `expect` lines are the checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/foundation/PayNotice.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr double kScriptTimeout = 300;

std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(DOVREL_E2E_SCRIPTS)) {
        if (entry.is_regular_file() && entry.path().extension() == ".sim")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The stand-in server on a free port, stopped when the test ends, whatever its outcome.
class E2eRun {
  public:
    E2eRun() {
        devserver::DevServerOptions options;
        options.port = 0;
        // The scripts expect the samples' own days (周日12月20日 ...), whatever the day of the run.
        options.startDay = "2026-12-14";
        // The payment providers' key, shared by the server and the simulator's providers only.
        options.payNoticeKeyFile = folder_.path() / "pay-notice.key";
        std::ofstream(settings()) << nlohmann::json{
            {foundation::kSettingPayNoticeKeyFile, options.payNoticeKeyFile.string()}};
        server_ = std::make_unique<devserver::DevServer>(options);
        server_->start();
    }

    e2e::ChildResult runScript(const fs::path& script) {
        return e2e::runChild(
            {DOVREL_SIM_EXECUTABLE, "--script", script.string(), "--manual-clock", "--host",
             "127.0.0.1", "--port", std::to_string(server_->port()), "--shots", shots().string(),
             "--data-dir", (folder_.path() / "data").string(), "--settings", settings().string()},
            kScriptTimeout);
    }

    fs::path shots() const { return folder_.path() / "shots"; }
    // The simulator's settings: the providers' key file, nothing else.
    fs::path settings() const { return folder_.path() / "settings.json"; }
    const fs::path& folder() const { return folder_.path(); }

  private:
    testsupport::TempFolder folder_;
    std::unique_ptr<devserver::DevServer> server_;
};

class E2eScript : public ::testing::TestWithParam<std::string> {};

TEST_P(E2eScript, Passes) {
    E2eRun run;
    auto result = run.runScript(fs::path(DOVREL_E2E_SCRIPTS) / (GetParam() + ".sim"));
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_NE(result.output.find("script passed"), std::string::npos) << result.output;
    // The first screen and every command's screen are drawn.
    EXPECT_TRUE(fs::exists(run.shots() / "000-launch.png"));
    EXPECT_TRUE(fs::exists(run.shots() / "latest.png"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, E2eScript, ::testing::ValuesIn(scriptNames()),
                         [](const auto& info) { return info.param; });

// Every script here runs: none waits in a subfolder or under another name.
TEST(E2eDriver, EveryScriptOfTheFolderIsRun) {
    const fs::path folder = DOVREL_E2E_SCRIPTS;
    const auto names = scriptNames();
    for (auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path& path = entry.path();
        const std::string ext = path.extension().string();
        const bool runner = ext == ".cpp" || ext == ".h" || path.filename() == "CMakeLists.txt";
        const bool run = path.parent_path() == folder && ext == ".sim" &&
                         std::find(names.begin(), names.end(), path.stem().string()) != names.end();
        EXPECT_TRUE((runner && path.parent_path() == folder) || run)
            << fs::relative(path, folder).string() << " is not run";
    }
}

// The road by which a script reports a failure: a failed command makes the run fail, and the
// commands after it still run.
TEST(E2eDriver, FailedCommandFailsTheScript) {
    E2eRun run;
    auto script = run.folder() / "failing.sim";
    std::ofstream(script) << "expect 不在屏幕上的字\nfrobnicate\nshot after\n";
    auto result = run.runScript(script);
    EXPECT_EQ(result.exitStatus, 1) << result.output;
    EXPECT_NE(result.output.find("error: the screen does not show \"不在屏幕上的字\""),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("error: unknown command \"frobnicate\""), std::string::npos);
    EXPECT_NE(result.output.find("2 command(s) failed"), std::string::npos) << result.output;
    EXPECT_TRUE(fs::exists(run.shots() / "after.png"));
}

}  // namespace
