/*
 * Provides a table-backed fixture for order cell tests: OrderRows serves rows whose cell class is
 * chosen per row by name, and OrderCellsTest wires a 375×667 table to it. Before that, SetUp moves
 * the main run loop onto a manual clock and resets the nib registry and the common object. Tests
 * set rows->types, and optionally data or configure, then reload and fetch cells. Time passes only
 * through advance, so timers fire at exact points.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/ComObj.h"
#include "order/OrderCells.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TableView.h"

// A table of order cells by class name, as the order screens build theirs, on a manual clock.
class OrderRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    std::vector<std::string> types;
    std::vector<nlohmann::json> data;  // per row; missing rows have none
    // Called after each cell comes from the nib, letting a test fill the cell the way a screen
    // would; when unset, cells stay as loaded.
    std::function<void(ui::TableViewCell&, int row)> configure;

    int numberOfRowsInSection(ui::TableView&, int) override {
        return static_cast<int>(types.size());
    }
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        // Each row's height comes from its type's own rule, given that row's data so that
        // text-sized rows can measure it.
        return orderCellHeight(types[path.row], table, dataAt(path.row));
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& path) override {
        auto cell = orderCellFromXIB(types[path.row], table);
        if (cell && configure)
            configure(*cell, path.row);
        return cell;
    }
    nlohmann::json dataAt(int row) const {
        // Rows past the end of data get a null JSON value instead of an out-of-range read.
        return row < static_cast<int>(data.size()) ? data[row] : nlohmann::json();
    }
};

class OrderCellsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clock = std::make_shared<foundation::ManualClock>();
        // The loop is replaced before anything schedules a timer, so every timer in a test runs on
        // this clock.
        foundation::RunLoop::resetMain(clock);
        ui::NibRegistry::resetShared();
        registerOrderCellsNib();
        resetComObj();
        table = ui::TableView::create({0, 0, 375, 667});
        table->setDataSource(rows);
        table->setDelegate(rows);
    }
    void TearDown() override {
        // Releases the table and its cells before the registry and the loop they were built
        // against are reset.
        table.reset();
        resetComObj();
        ui::NibRegistry::resetShared();
        foundation::RunLoop::resetMain();
    }

    // Shows the rows and returns the cell of `row` as T.
    template <class T>
    std::shared_ptr<T> show(std::vector<std::string> types, int row = 0) {
        rows->types = std::move(types);
        table->reloadData();
        return cellAt<T>(row);
    }
    template <class T>
    std::shared_ptr<T> cellAt(int row) const {
        return std::dynamic_pointer_cast<T>(table->cellForRowAtIndexPath({0, row}));
    }
    void advance(double seconds) { foundation::RunLoop::main().advance(seconds); }

    std::shared_ptr<foundation::ManualClock> clock;
    // Created at construction so that SetUp can hand it to the table as both data source and
    // delegate.
    std::shared_ptr<OrderRows> rows = std::make_shared<OrderRows>();
    std::shared_ptr<ui::TableView> table;
};
