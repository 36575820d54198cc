/*
 * Declares the catalogue request classes, giving each one's server method and its parameter keys
 * in the order they are sent.
 */
#pragma once

// The catalogue, movies, venues, showings and performances.

#include "request/ReqDefine.h"

DOVREL_REQUEST(ReqContent, "content", q, t, s, pt, id, page);
DOVREL_REQUEST(ReqContentInfo, "content_info", id, type);
DOVREL_REQUEST(ReqContentComment, "content_comment", id);
DOVREL_REQUEST(ReqIsFav, "ifFav", key, id);
DOVREL_REQUEST(ReqFavContent, "fav_content", id, key, type);
DOVREL_REQUEST(ReqPlaceDate, "place_date", id);
DOVREL_REQUEST(ReqPlaceList, "place_list", id, date, pt, area);
DOVREL_REQUEST(ReqPlaceMovies, "place_movies", id);
DOVREL_REQUEST(ReqPlaceMovieDate, "place_movie_date", placeid, movieid);
DOVREL_REQUEST(ReqPlayList, "play_list", placeid, movieid, date);
DOVREL_REQUEST(ReqGetSeat, "get_seat", id);
DOVREL_REQUEST(ReqPrepayMovie, "prepay_movie", id, key, seat);
// PlayPlanVC fills id with the current content's "id" and reads "times" and "prices" from the
// answer's data.
DOVREL_REQUEST(ReqPlayTicket, "play_ticket", id);
// reqPrepayPlay fills all five fields: the content id, the chosen time's and price's ids, the user
// key and the count as decimal text.
DOVREL_REQUEST(ReqPrepayPlay, "prepay_play", id, time, price, key, count);
DOVREL_REQUEST(ReqPlaceAreaList, "place_area_list", id, date);
DOVREL_REQUEST(ReqPlayPrice, "play_price", id, time);
