/*
 * Supplies a view controller for tests that turns each life-cycle callback into a line made of its
 * name and the event, appended to a log vector that several controllers can share. A test can then
 * read from that one vector the order in which screens loaded, appeared and disappeared. The
 * factory fills the name, the log and the class name the controller reports.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

// A screen that writes its life-cycle calls ("A load", "A will appear", ...) into a shared log.
class RecordingController : public ui::ViewController {
  public:
    // className defaults to RecordingController; passing another value makes className() report
    // that name instead.
    static std::shared_ptr<RecordingController> create(
        std::string name, std::shared_ptr<std::vector<std::string>> log,
        std::string className = "RecordingController") {
        std::shared_ptr<RecordingController> vc(new RecordingController());
        vc->name = std::move(name);
        vc->log = std::move(log);
        vc->klass = std::move(className);
        return vc;
    }
    std::string className() const override { return klass; }
    void viewDidLoad() override { note("load"); }
    // An animated appearance is logged with a trailing asterisk, for example "A will appear*", so
    // tests can tell animated transitions from plain ones.
    void viewWillAppear(bool animated) override { note(animated ? "will appear*" : "will appear"); }
    void viewDidAppear(bool) override { note("did appear"); }
    void viewWillDisappear(bool) override { note("will disappear"); }
    void viewDidDisappear(bool) override { note("did disappear"); }
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

    // log must be non-null, and every controller created with the same pointer appends to the same
    // vector.
    void note(const std::string& what) { log->push_back(name + " " + what); }

    std::string name;
    std::string klass;
    std::shared_ptr<std::vector<std::string>> log;
    ui::Sender lastSender;
    std::shared_ptr<ui::ViewController> lastDestination;
};
