/*
 * Drives the address editor's three-level area picker (province, city, district) against a stub
 * server that answers the "area_list_0", "area_list_1" and "area_list_2" requests. Each test
 * reaches an editor through the address list, either on a listed record whose "area" value is set
 * or through the add button. It then taps rows and picks entries. It checks what the editor holds
 * in editingAreas, its area ids, its labels, which picker screen is visible, and which requests
 * were or were not sent. The helpers levels and ids read the editor through the shared object's
 * weak addressEditVC reference, so they see only an editor that is still alive.
 */
#include <gtest/gtest.h>

#include "platform/ui/NavigationController.h"
#include "tests/address/AddressFixture.h"

namespace {

using testsupport::StubServer;

class AreaPickerTest : public AddressTest {
  protected:
    // The editor of the listed address (its area string given), or of a new one.
    std::shared_ptr<MyAddressDetailVC> openEditor(const json& area) {
        // The record always has id 7. Its "area" is overwritten with the given value, even when
        // that value is null.
        auto record = address(7, "小多", "");
        record["area"] = area;
        server.answer("addr_list", ok(json::array({record})));
        openList();
        // A null area means a new address: the list still shows the record, but the editor is
        // opened through the add button instead of through row 0.
        if (area.is_null())
            tapButton("新增");
        else
            tapRow(0);
        return editor();
    }
    std::vector<std::string> levels() const {
        std::vector<std::string> held;
        // lock returns empty once the editor has been freed, and levels then returns an empty
        // vector instead of failing.
        auto e = getComObj()->addressEditVC.lock();
        // Levels are read in order and missing keys are skipped. A hold of only a province
        // therefore yields one name, which is how the cases below tell a partial hold from a full
        // one.
        for (const char* l : {"lv1", "lv2", "lv3"}) {
            if (e && e->editingAreas.contains(l))
                held.push_back(e->editingAreas[l]["name"].get<std::string>());
        }
        return held;
    }
    std::vector<std::string> ids() const {
        // Unlike levels, this dereferences e without a check, so it must be called only while an
        // editor exists. An unset id shows as "-".
        auto e = getComObj()->addressEditVC.lock();
        return {e->areaLv1Id.value_or("-"), e->areaLv2Id.value_or("-"), e->areaLv3Id.value_or("-")};
    }
};

TEST_F(AreaPickerTest, AWholeAreaStringPrefillsAndOpensTheDeeperLevelsDirectly) {
    // kBeijing fills all three labels and ids. Rows 3 and 4 then open the city and district
    // pickers directly, without first fetching provinces.
    auto edit = openEditor(kBeijing);
    ASSERT_TRUE(edit);
    EXPECT_EQ(areaLabels(), (std::vector<std::string>{"北京市", "北京市", "东城区"}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"11", "1101", "110101"}));

    // Row 4 lists the districts of the held city and replaces only the third level.
    ASSERT_TRUE(tapRow(4));
    ASSERT_TRUE(visible<MyAddressArea3VC>());
    ASSERT_TRUE(waitForAnswer("area_list_2"));
    // The district list is asked for with the held city id, 1101, which came from the prefilled
    // string.
    EXPECT_EQ(server.lastRequest("area_list_2")->queryItems, (StubServer::Pairs{{"id", "1101"}}));
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"西湖区", "滨江区"}));
    // Picking row 1 (滨江区) returns to the same editor and changes only the third level: 11 and 1101
    // stay, and lv3 becomes 330108.
    ASSERT_TRUE(chooseArea(1));
    EXPECT_EQ(editor(), edit);
    EXPECT_EQ(areaLabels(), (std::vector<std::string>{"北京市", "北京市", "滨江区"}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"11", "1101", "330108"}));

    // Row 3 opens the cities of the held province.
    ASSERT_TRUE(tapRow(3));
    ASSERT_TRUE(visible<MyAddressArea2VC>());
    ASSERT_TRUE(waitForAnswer("area_list_1"));
    EXPECT_EQ(server.lastRequest("area_list_1")->queryItems, (StubServer::Pairs{{"id", "11"}}));
    // Because the prefill already supplied level 1, the province list is never requested in this
    // test.
    EXPECT_EQ(server.requestCount("area_list_0"), 0u);
}

TEST_F(AreaPickerTest, AnyOtherAreaStringPrefillsNothing) {
    // The five-part and seven-part strings show that only an exact part count is taken, so a name
    // containing a comma breaks the prefill. Empty, missing and non-string values prefill nothing
    // as well.
    const json cases[] = {
        "北京市,11,北京市,1101,东城区",          // five parts
        "北京市,11,北京市,1101,东城,区,110101",  // a name with a comma: seven
        "",
        nullptr,  // no "area" at all
        42,
    };
    for (const json& area : cases) {
        SCOPED_TRACE(area.dump());
        auto record = address(7, "小多", "");
        // Here a null value removes the "area" key, unlike openEditor, where null means a new
        // address.
        if (area.is_null())
            record.erase("area");
        else
            record["area"] = area;
        server.answer("addr_list", ok(json::array({record})));
        auto list = openList();
        ASSERT_TRUE(tapRow(0));
        auto edit = editor();
        ASSERT_TRUE(edit);
        EXPECT_TRUE(edit->editingAreas.empty());
        EXPECT_EQ(areaLabels(), (std::vector<std::string>{"请选择", "请选择", "请选择"}));
        clearMessages();
        // Saving with nothing held stops at the province prompt, and no update_addr request is
        // sent (checked after the loop).
        ASSERT_TRUE(tapButton("保存"));
        EXPECT_EQ(infos(), std::vector<std::string>{"请选择省份"});
        // With nothing held, both the city row 3 and the district row 4 start at the province
        // picker and wait for area_list_0.
        for (int row : {3, 4}) {
            ASSERT_TRUE(chooseArea(row, "area_list_0"));
            EXPECT_TRUE(visible<MyAddressArea1VC>()) << "row " << row;
            goBack();
        }
        // Closing every screen lets the next case start again from a fresh list.
        closeAll();
    }
    EXPECT_EQ(server.requestCount("update_addr"), 0u);
}

// Where each walk ends: the levels the editor holds, its labels, and the screen shown.
TEST_F(AreaPickerTest, WalksThroughTheLevels) {
    struct Case {
        const char* name;
        std::function<void()> walk;
        std::vector<std::string> held;    // editingAreas names, lv1 to lv3
        std::vector<std::string> labels;  // the editor's labels
    };
    // These are the labels kBeijing prefills. Walks that end without a full pick must leave the
    // labels like this.
    const std::vector<std::string> old{"北京市", "北京市", "东城区"};
    const Case cases[] = {
        {"full walk",
         [this] {
             // The first call taps the editor's province row and waits for provinces. Each
             // following call picks a row and waits for the next level's list. The last pick
             // returns to the editor.
             chooseArea(2, "area_list_0");
             chooseArea(1, "area_list_1");
             chooseArea(1, "area_list_2");
             chooseArea(0);
         },
         {"广东省", "宁波市", "西湖区"},
         {"广东省", "宁波市", "西湖区"}},
        {"back from level 1",
         [this] {
             chooseArea(2, "area_list_0");
             goBack();
         },
         old, old},
        {"new province, back before a city",
         [this] {
             // Picking 浙江省 and backing out before a city drops the held city and district, but the
             // labels keep the old text.
             chooseArea(2, "area_list_0");
             chooseArea(0, "area_list_1");
             goBack();
             goBack();
         },
         {"浙江省"},
         old},
        {"same province again keeps the city and district",
         [this] {
             // The held province is preset to 浙江省 (id 33), so picking 浙江省 again counts as the same
             // province, and the held city and district survive.
             editor()->editingAreas["lv1"] = {{"name", "浙江省"}, {"id", "33"}};
             chooseArea(2, "area_list_0");
             chooseArea(0, "area_list_1");
             goBack();
             goBack();
         },
         {"浙江省", "北京市", "东城区"},
         old},
        {"new city, back before a district",
         [this] {
             // Row 3 opens the city picker for the held province. A new city chosen without a
             // district keeps lv1, replaces lv2 and drops lv3.
             chooseArea(3, "area_list_1");
             chooseArea(0, "area_list_2");
             goBack();
             goBack();
         },
         {"北京市", "杭州市"},
         old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto edit = openEditor(kBeijing);
        ASSERT_TRUE(edit);
        c.walk();
        // Every walk must end on the editor that was opened, not on a new one.
        EXPECT_EQ(editor(), edit);
        EXPECT_EQ(levels(), c.held);
        EXPECT_EQ(areaLabels(), c.labels);
        if (c.held.size() < 3) {
            // Fewer than three levels held: the city row starts from the province again.
            ASSERT_TRUE(chooseArea(3, "area_list_0"));
            EXPECT_TRUE(visible<MyAddressArea1VC>());
            goBack();
        }
        closeAll();
    }
}

TEST_F(AreaPickerTest, AFailedOrEmptyLevelListsNothing) {
    struct Case {
        const char* name;
        StubServer::Answer answer;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"failure",
         StubServer::Answer::json({{"status", -3}, {"msg", "地区不存在"}}),
         {"地区不存在"}},
        {"empty", StubServer::Answer::json(ok(json::array())), {}},
        {"not an array", StubServer::Answer::json(ok("none")), {}},
    };
    // A new address starts with nothing held, so row 2 always begins at the province list.
    auto edit = openEditor(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        // Only the city list gets the case's answer. The province list keeps whatever answer the
        // server already had.
        server.answer("area_list_1", c.answer);
        ASSERT_TRUE(tapRow(2));
        // The current count is passed so that the wait is for a new province answer, not for one
        // left over from an earlier case.
        ASSERT_TRUE(waitForAnswer("area_list_0", server.requestCount("area_list_0")));
        ASSERT_TRUE(chooseArea(0, "area_list_1"));
        ASSERT_TRUE(visible<MyAddressArea2VC>());
        // A failure puts the server's msg in the overlay. An empty array, or data that is not an
        // array, shows no message. In every case the city picker lists no rows.
        EXPECT_TRUE(rowTexts().empty());
        EXPECT_EQ(infos(), c.messages);
        // The two taps go from the city picker through the province picker back to the editor.
        ASSERT_TRUE(tapButton("返回"));
        ASSERT_TRUE(tapButton("返回"));
        EXPECT_EQ(editor(), edit);
    }
}

TEST_F(AreaPickerTest, WhenTheEditorHasGoneTheLastLevelReturnsToTheList) {
    auto edit = openEditor(kBeijing);
    ASSERT_TRUE(tapRow(4));
    ASSERT_TRUE(waitForAnswer("area_list_2"));
    auto picker = visible<MyAddressArea3VC>();
    ASSERT_TRUE(picker);
    // Something else took the editor off the stack.
    auto nav = picker->navigationController();
    auto stack = nav->viewControllers();
    // Removing the editor from the stack and then dropping the test's own reference frees it,
    // which the weak pointer confirms.
    std::erase(stack, std::static_pointer_cast<ui::ViewController>(edit));
    nav->setViewControllers(stack, false);
    settle();
    std::weak_ptr<MyAddressDetailVC> weakEditor = edit;
    edit.reset();
    ASSERT_TRUE(weakEditor.expired());

    // With no editor left to receive the pick, choosing a district lands on the address list.
    ASSERT_TRUE(chooseArea(0));
    EXPECT_TRUE(visible<MyAddressVC>());
}

}  // namespace
