#pragma once

// The nib "FindCells": one cell of each Find list class, each reused by its class name.

#include <memory>

#include "platform/ui/NibRegistry.h"

void registerFindNibs(ui::NibRegistry& nibs);

// The first top-level object of the nib "FindCells" that is a T (or a subclass); none when the
// nib holds none.
template <class T>
std::shared_ptr<T> loadFindCell() {
    return ui::NibRegistry::shared().firstObjectOfClass<T>("FindCells");
}
