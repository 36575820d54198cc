# dovrel_app: every .cpp file of the application folders (subfolders included).
set(DOVREL_APP_DIRS app common request account catalogue movie play order ticket address find)
set(DOVREL_APP_SOURCES)
foreach(dir ${DOVREL_APP_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND DOVREL_APP_SOURCES ${found})
endforeach()
# main() lives in the simulator, not in the library.
list(FILTER DOVREL_APP_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
if(DOVREL_APP_SOURCES)
    dovrel_library(dovrel_app SOURCES ${DOVREL_APP_SOURCES} DEPS ${DOVREL_PLATFORM_LIBS}
        nlohmann_json::nlohmann_json fmt::fmt PkgConfig::ICU PkgConfig::CRYPTO PkgConfig::UUID)
    # Each screen keeps its own texts and sizes file-local under short names (kTitle, kWidth);
    # batched with another screen's they would collide, so the application is never batched.
    set_target_properties(dovrel_app PROPERTIES UNITY_BUILD OFF)
    set(DOVREL_HAVE_APP ON)
else()
    set(DOVREL_HAVE_APP OFF)
endif()
