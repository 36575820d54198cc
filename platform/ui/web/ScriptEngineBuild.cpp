// The script engine, built as C++ so that its errors unwind our frames properly, and with a check
// that lets a long-running page script be stopped.
// As the amalgamation does first: configure for building the engine, not for using it.
#define DUK_COMPILING_DUKTAPE
#include <duk_config.h>

#include <exception>
#include <stdexcept>

extern "C" int dovrel_script_should_stop(void* heapData);

#define DUK_USE_CPP_EXCEPTIONS
#define DUK_USE_INTERRUPT_COUNTER
#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) dovrel_script_should_stop(udata)

#include DOVREL_DUKTAPE_SOURCE
