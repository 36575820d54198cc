#!/usr/bin/env bash
# Redraws the named images in resources/images from platform/graphics/tools/DrawImages.cpp.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${DOVREL_IMAGES_BUILD:-$root/build-images}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOVREL_BENCH=OFF >/dev/null
cmake --build "$build" --target draw_images
mkdir -p "$root/resources/images"
"$build/platform/graphics/draw_images" "$root/resources/images"
echo "images written to $root/resources/images"
