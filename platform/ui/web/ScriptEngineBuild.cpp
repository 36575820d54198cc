// The script engine, built as C++ so that its errors unwind our frames properly, and with checks
// that stop a page script at its time limit whatever it is doing: between instructions, in the
// engine's recursive natives (regular expressions, JSON), at each element a native reads by its
// index (sort, the generic Array methods), through the page's allocator in any native that
// allocates, and in the collector, which stops collecting and finalizing at the limit and marks
// deep chains of objects in one pass.
// As the amalgamation does first: configure for building the engine, not for using it.
#define DUK_COMPILING_DUKTAPE
#include <duk_config.h>

#include <exception>
#include <stdexcept>

extern "C" int dovrel_script_should_stop(void* heapData);
extern "C" int dovrel_script_native_check(struct duk_hthread* thr);

// Instructions between two checks of the clock; the engine's default (about 256,000) lets a loop
// of slow natives run for minutes between checks.
#define DOVREL_SCRIPT_CHECK_INTERVAL 256

#define DUK_USE_CPP_EXCEPTIONS
#define DUK_USE_INTERRUPT_COUNTER
// Expanded inside the engine's interrupt handler, whose `ctr` is the count until the next check.
#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) \
    (dovrel_script_should_stop(udata) || ((ctr = DOVREL_SCRIPT_CHECK_INTERVAL), 0))
// Expanded where the engine checks its native stack, with `thr` the running thread.
#define DUK_USE_NATIVE_STACK_CHECK() dovrel_script_native_check(thr)
// Expanded where the engine reads an element by its index (the build adds it): the natives that
// loop over an array-like's length or compare its elements stop there at the limit.
#define DOVREL_SCRIPT_ELEMENT_CHECK(thr) duk_native_stack_check(thr)

// The collector's side of the checks (the build adds the calls).
struct duk_heap;
struct duk_heaphdr;
struct duk_hobject;
static bool dovrel_script_collection_stopped(duk_heap* heap);
static bool dovrel_script_has_finalizer(duk_heap* heap, duk_hobject* object);
static void dovrel_script_postpone_mark(duk_heap* heap, duk_heaphdr* object);
static bool dovrel_script_mark_postponed(duk_heap* heap);

// Objects whose marking was postponed at the collector's recursion limit, kept in the heap. Those
// that do not fit are still found by the collector's own scan of the heap.
struct DovrelPostponedMarks {
    duk_heaphdr* objects[1024];
    unsigned count;
    bool dropped;
};
#define DOVREL_SCRIPT_HEAP_FIELDS DovrelPostponedMarks dovrel_postponed;

#include DOVREL_DUKTAPE_SOURCE

// Past the limit: fail the native, and have the next instruction run into the time check.
extern "C" int dovrel_script_native_check(duk_hthread* thr) {
    if (!dovrel_script_should_stop(thr->heap->heap_udata))
        return 0;
    thr->interrupt_counter = 0;
    return 1;
}

// Past the limit the collector does not run, compact or call finalizers: the run is being stopped
// and allocates nothing more, and what it left is collected by the next run or freed with the
// heap.
static bool dovrel_script_collection_stopped(duk_heap* heap) {
    return dovrel_script_should_stop(heap->heap_udata);
}

// Whether the object or one of its prototypes has a finalizer, as the engine's own walk answers,
// up to as many prototypes. A walk past the first few checks the clock now and then, and past the
// limit finds none: the object is freed as it is, since no finalizer would be called then.
static bool dovrel_script_has_finalizer(duk_heap* heap, duk_hobject* object) {
    for (long links = 0; object; object = DUK_HOBJECT_GET_PROTOTYPE(heap, object), ++links) {
        if (DUK_HOBJECT_HAS_HAVE_FINALIZER(object))
            return true;
        if (links == DUK_HOBJECT_PROTOTYPE_CHAIN_SANITY)
            return false;
        if (links % 1024 == 16 && dovrel_script_collection_stopped(heap))
            return false;
    }
    return false;
}

static void dovrel_script_postpone_mark(duk_heap* heap, duk_heaphdr* object) {
    DovrelPostponedMarks& marks = heap->dovrel_postponed;
    if (marks.count < sizeof marks.objects / sizeof marks.objects[0])
        marks.objects[marks.count++] = object;
    else
        marks.dropped = true;
}

// Marks from every postponed object, those postponed meanwhile included; true when none was
// dropped, so that the heap needs no scan.
static bool dovrel_script_mark_postponed(duk_heap* heap) {
    DovrelPostponedMarks& marks = heap->dovrel_postponed;
    while (marks.count > 0)
        duk__handle_temproot(heap, marks.objects[--marks.count]);
    if (marks.dropped) {
        marks.dropped = false;
        return false;
    }
    DUK_HEAP_CLEAR_MARKANDSWEEP_RECLIMIT_REACHED(heap);
    return true;
}

extern "C" void dovrel_script_interrupt(duk_context* ctx) {
    duk_heap* heap = ctx->heap;
    if (heap && heap->curr_thread)
        heap->curr_thread->interrupt_counter = 0;
}

// Whether the value at `idx` is one of the engine's regular expressions: its own test, by class,
// which is what its string natives ask before they treat a value as a pattern.
extern "C" int dovrel_script_is_regexp(duk_context* ctx, duk_idx_t idx) {
    return duk_get_class_number(ctx, idx) == DUK_HOBJECT_CLASS_REGEXP;
}
