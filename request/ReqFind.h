/*
 * Declares the request classes of the Find feed, its banners, articles and comments. Each
 * DOVREL_REQUEST line gives a class name, a quoted call name and the parameter names it takes,
 * using the macro from request/ReqDefine.h.
 */
#pragma once

// The Find feed, its articles and comments.

#include "request/ReqDefine.h"

DOVREL_REQUEST(ReqFind, "find", key, tag, page);
DOVREL_REQUEST(ReqBannerCodeList, "banner_code_list");
DOVREL_REQUEST(ReqBanners, "banners", code);
DOVREL_REQUEST(ReqFindInfo, "find_info", id, key);
DOVREL_REQUEST(ReqFindInfoComment, "find_info_comment", id);
DOVREL_REQUEST(ReqFindOk, "find_ok", id, key);
DOVREL_REQUEST(ReqCommnetFind, "commnet_find", id, key, msg);
DOVREL_REQUEST(ReqCommentContent, "comment_content", id, key, type, msg);
DOVREL_REQUEST(ReqFavFind, "fav_find", id, key);
DOVREL_REQUEST(ReqFindInfoList, "find_info_list", id);
