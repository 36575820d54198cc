#pragma once

// Posting comments: "commnet_find" (on a Find article) and "comment_content" (on a catalogue
// item). The comments then show in the lists of the article and the item.

namespace devserver {

class MethodTable;

// Comments on this item id are refused with a message (a failure road for the screens).
inline constexpr const char* kClosedCommentsId = "900";

void addCommentMethods(MethodTable& table);

}  // namespace devserver
