#pragma once

#include "platform/ui/Storyboard.h"

// The cinema ticket road's first screens: "MoviePlanVC" (opened by the catalogue detail's
// "movieplan") and the venue schedule "CinemaVC" ("cinema"), with the schedule's roads to the
// seat choice and to the movie's detail.
void registerMovieScenes(ui::Storyboard& board);
