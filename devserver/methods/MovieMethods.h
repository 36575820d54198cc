#pragma once

// The cinema programme: "place_date" (a movie's dates), "place_list" (venues showing it on a
// date, nearest first with "pt"), "place_movies" (a venue's movies), "place_movie_date" (a movie's
// dates at a venue) and "play_list" (its showings there on a date).

namespace devserver {

class MethodTable;

void addMovieMethods(MethodTable& table);

}  // namespace devserver
