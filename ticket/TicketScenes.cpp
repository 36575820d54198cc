/*
 * Registers the three ticket screens with the storyboard under their class names, each built fresh
 * through its create factory, plus a push segue "eticketdetail" from the ticket list to the detail
 * screen.
 */
#include "ticket/TicketScenes.h"

#include "platform/ui/Storyboard.h"
#include "ticket/MyTicketVC.h"
#include "ticket/eTicketDetailVC.h"
#include "ticket/eTicketVC.h"

void registerTicketScenes(ui::Storyboard& board) {
    board.registerScene("eTicketVC", [] { return eTicketVC::create(); });
    board.registerScene("eTicketDetailVC", [] { return eTicketDetailVC::create(); });
    board.registerScene("MyTicketVC", [] { return MyTicketVC::create(); });
    board.registerSegue("eTicketVC", "eticketdetail", "eTicketDetailVC",
                        ui::StoryboardSegue::Kind::Push);
}
