/*
 * Registers the address scenes by name with their factories, then the push segues between them:
 * the list pushes the editor, the editor can push any of the three area levels directly, and
 * "next" chains level one to two and two to three. Level three has no "next" segue.
 */
#include "address/AddressScenes.h"

#include "address/MyAddressArea1VC.h"
#include "address/MyAddressArea2VC.h"
#include "address/MyAddressArea3VC.h"
#include "address/MyAddressDetailVC.h"
#include "address/MyAddressVC.h"

void registerAddressScenes(ui::Storyboard& board) {
    using Kind = ui::StoryboardSegue::Kind;
    board.registerScene("MyAddressVC", [] { return MyAddressVC::create(); });
    board.registerScene("MyAddressDetailVC", [] { return MyAddressDetailVC::create(); });
    board.registerScene("MyAddressArea1VC", [] { return MyAddressArea1VC::create(); });
    board.registerScene("MyAddressArea2VC", [] { return MyAddressArea2VC::create(); });
    board.registerScene("MyAddressArea3VC", [] { return MyAddressArea3VC::create(); });

    // Segue identifiers are registered per source scene, so "next" serves both pickers.
    board.registerSegue("MyAddressVC", "myaddressdetail", "MyAddressDetailVC", Kind::Push);
    board.registerSegue("MyAddressDetailVC", "area1", "MyAddressArea1VC", Kind::Push);
    board.registerSegue("MyAddressDetailVC", "area2", "MyAddressArea2VC", Kind::Push);
    board.registerSegue("MyAddressDetailVC", "area3", "MyAddressArea3VC", Kind::Push);
    board.registerSegue("MyAddressArea1VC", "next", "MyAddressArea2VC", Kind::Push);
    board.registerSegue("MyAddressArea2VC", "next", "MyAddressArea3VC", Kind::Push);
}
