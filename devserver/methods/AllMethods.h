#pragma once

namespace devserver {

class MethodTable;

// Registers the methods of every area. A new area adds its add...Methods call here.
void addAllMethods(MethodTable& table);

}  // namespace devserver
