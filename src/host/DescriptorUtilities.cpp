/*
 * Moves a plug-in call's scripting parameters in and out of the host's descriptors, with each open
 * token closed and each temporary handle disposed around the work. The two outer functions open a
 * descriptor, hand its token to a caller's routine and then settle the handle held in the
 * parameters; the point functions are meant to run inside such a routine, on that token. A point
 * is a nested descriptor with a handle of its own, and the list functions repeat the point
 * functions. Host procedures are fetched through Available, so a short or missing table shows up
 * as a null procedure before anything is called.
 */
#include "host/DescriptorUtilities.h"

namespace {

// Where a caller passes no error word, the outcome goes here.
short* ErrorWord(short* error, short& sink) { return error != nullptr ? error : &sink; }

// Each table names its count field differently; these overloads let the one Available template
// read all three.
std::int16_t Count(ReadDescriptorProcs const& procs) { return procs.numReadDescriptorProcs; }
std::int16_t Count(WriteDescriptorProcs const& procs) { return procs.numWriteDescriptorProcs; }
std::int16_t Count(HandleProcs const& procs) { return procs.numHandleProcs; }

// The procedure at its position (from 1) of the table, or null when the
// table is missing or counts fewer procedures.
template <class Table, class Proc>
Proc Available(Table const* table, int position, Proc Table::*member)
{
    // The null test must come first, since Count dereferences the table. Positions count the
    // unused slots too: getObjectProc is 13, so a table counting 12 gives null even though the
    // struct has the field. A counted slot may itself hold null, so callers test the result.
    return table != nullptr && Count(*table) >= position ? table->*member : nullptr;
}

ReadDescriptorProcs const* ReadProcs(PIDescriptorParameters const* parameters)
{
    return parameters != nullptr ? parameters->readDescriptorProcs : nullptr;
}

void Dispose(HandleProcs const* handleProcs, Handle handle)
{
    // A close that yields no object leaves its handle null, so callers can pass it on untested.
    if (handle == nullptr)
        return;
    if (DisposePIHandleProc const dispose = Available(handleProcs, 2, &HandleProcs::disposeProc))
        dispose(handle);
}

} // namespace

void UtilWriteNoDescForceUI(PIDescriptorParameters* parameters)
{
    if (parameters != nullptr)
        parameters->recordInfo = 1;
}

bool UtilReadDescriptors(void* data, HandleProcs* handleProcs, PIDescriptorParameters* parameters,
                         UtilDescriptorReader reader, short* error)
{
    short sink = 0;
    // From here error is never null and can be written freely; sink belongs to this frame because
    // ErrorWord returns its address.
    error = ErrorWord(error, sink);
    *error = kNoErr;
    ReadDescriptorProcs const* const procs = ReadProcs(parameters);
    // Having nothing to read is not an error: the answer is false while *error stays 0, which sets
    // it apart from a failed open.
    if (parameters == nullptr || parameters->descriptor == nullptr || procs == nullptr)
        return false;
    OpenReadDescriptorProc const open = Available(procs, 1, &ReadDescriptorProcs::openReadDescriptorProc);
    if (open == nullptr)
        return false;
    PIReadDescriptor token = open(parameters->descriptor, nullptr);
    if (token == nullptr) {
        *error = kMemFullErr;
        return false;
    }
    // A null reader counts as a false verdict, but the descriptor is still closed and disposed
    // below. The close's result is dropped, so *error keeps what the reader stored.
    bool const verdict = reader != nullptr && reader(data, parameters, &token, error);
    if (CloseReadDescriptorProc const close = Available(procs, 2, &ReadDescriptorProcs::closeReadDescriptorProc))
        close(token);
    // The handle goes only after the token over it is closed. Clearing the field keeps a later
    // UtilWriteDescriptors from disposing the same handle again.
    Dispose(handleProcs, parameters->descriptor);
    parameters->descriptor = nullptr;
    return verdict;
}

bool UtilWriteDescriptors(void* data, HandleProcs* handleProcs, PIDescriptorParameters* parameters,
                          UtilDescriptorWriter writer, short* error)
{
    short sink = 0;
    error = ErrorWord(error, sink);
    *error = kNoErr;
    WriteDescriptorProcs const* const procs = parameters != nullptr ? parameters->writeDescriptorProcs : nullptr;
    OpenWriteDescriptorProc const open = Available(procs, 1, &WriteDescriptorProcs::openWriteDescriptorProc);
    // This also covers null parameters, which give null procs and so a null open; below here
    // parameters can be dereferenced.
    if (open == nullptr)
        return false;
    PIWriteDescriptor token = open();
    if (token == nullptr) {
        *error = kMemFullErr;
        return false;
    }
    // The writer runs while the parameters still hold the old descriptor, which is disposed only
    // afterwards.
    bool const verdict = writer != nullptr && writer(data, parameters, &token, error);
    // The close below stores the new handle in this same field, so the old one must be disposed
    // first or its handle would be lost.
    if (parameters->descriptor != nullptr) {
        Dispose(handleProcs, parameters->descriptor);
        parameters->descriptor = nullptr;
    }
    // The close runs even when the writer answered false, and its result replaces the writer's
    // error. A false answer can therefore come with *error 0.
    CloseWriteDescriptorProc const close = Available(procs, 2, &WriteDescriptorProcs::closeWriteDescriptorProc);
    *error = close != nullptr ? close(token, &parameters->descriptor) : kParamErr;
    return *error == kNoErr && verdict;
}

// The object's own error, or a float's, is kept over the close's result: a
// point that could not be read is never answered as one that was.
bool UtilReadPointDescriptor(HandleProcs* handleProcs, PIDescriptorParameters* parameters, PIReadDescriptor* token,
                             double* h, double* v, short* error)
{
    short sink = 0;
    error = ErrorWord(error, sink);
    double horizontal = 0;
    double vertical = 0;
    // A caller may want one coordinate only; the local stands in for the other, so the loop needs
    // no null tests.
    if (h == nullptr)
        h = &horizontal;
    if (v == nullptr)
        v = &vertical;
    *h = 0;
    *v = 0;

    ReadDescriptorProcs const* const procs = ReadProcs(parameters);
    GetObjectProc const getObject = Available(procs, 13, &ReadDescriptorProcs::getObjectProc);
    OpenReadDescriptorProc const open = Available(procs, 1, &ReadDescriptorProcs::openReadDescriptorProc);
    CloseReadDescriptorProc const close = Available(procs, 2, &ReadDescriptorProcs::closeReadDescriptorProc);
    GetKeyProc const getKey = Available(procs, 3, &ReadDescriptorProcs::getKeyProc);
    GetFloatProc const getFloat = Available(procs, 5, &ReadDescriptorProcs::getFloatProc);
    // Every procedure is checked before the first call, so no object or token is obtained that
    // could not be closed.
    if (token == nullptr || getObject == nullptr || open == nullptr || close == nullptr || getKey == nullptr
        || getFloat == nullptr) {
        *error = kParamErr;
        return false;
    }

    std::uint32_t classID = 0;
    Handle object = nullptr;
    *error = getObject(*token, &classID, &object);
    // Without an object the code is memFullErr, whatever getObject answered. An error that comes
    // with an object skips the loop, but the object is still opened, closed and disposed.
    if (object == nullptr) {
        *error = kMemFullErr;
        return false;
    }
    PIReadDescriptor const point = open(object, nullptr);
    if (point == nullptr) {
        *error = kMemFullErr;
        Dispose(handleProcs, object);
        return false;
    }
    std::uint32_t key = 0;
    std::uint32_t type = 0;
    std::int32_t flags = 0;
    // The error is tested before getKey, so a failed float ends the loop without fetching another
    // key. An object holding only the horizontal value 10 leaves *h at 10 and *v at the 0 set
    // above.
    while (*error == kNoErr && getKey(point, &key, &type, &flags)) {
        if (key == kUtilKeyVertical)
            *error = getFloat(point, v);
        else if (key == kUtilKeyHorizontal)
            *error = getFloat(point, h);
    }
    short const closed = close(point);
    if (*error == kNoErr)
        *error = closed;
    Dispose(handleProcs, object);
    return *error == kNoErr;
}

bool UtilWritePointDescriptor(HandleProcs* handleProcs, WriteDescriptorProcs* procs, PIWriteDescriptor* token,
                              unsigned int key, double* h, double* v, short* error)
{
    short sink = 0;
    error = ErrorWord(error, sink);
    *error = kNoErr;
    OpenWriteDescriptorProc const open = Available(procs, 1, &WriteDescriptorProcs::openWriteDescriptorProc);
    CloseWriteDescriptorProc const close = Available(procs, 2, &WriteDescriptorProcs::closeWriteDescriptorProc);
    PutFloatProc const putFloat = Available(procs, 4, &WriteDescriptorProcs::putFloatProc);
    PutObjectProc const putObject = Available(procs, 12, &WriteDescriptorProcs::putObjectProc);
    // Unlike the reader, writing needs both coordinates; a null h or v is a parameter error.
    if (token == nullptr || h == nullptr || v == nullptr || open == nullptr || close == nullptr
        || putFloat == nullptr || putObject == nullptr) {
        *error = kParamErr;
        return false;
    }
    PIWriteDescriptor const point = open();
    if (point == nullptr) {
        *error = kMemFullErr;
        return false;
    }
    *error = putFloat(point, kUtilKeyHorizontal, h);
    *error = putFloat(point, kUtilKeyVertical, v);
    Handle object = nullptr;
    *error = close(point, &object);
    *error = putObject(*token, key, kUtilClassPoint, object);
    // The host copies the object it is given, so this handle is still ours to dispose.
    Dispose(handleProcs, object);
    return *error == kNoErr;
}

bool UtilReadPointListDescriptor(HandleProcs* handleProcs, PIDescriptorParameters* parameters,
                                 PIReadDescriptor* token, unsigned int* count, double* h, double* v, short* error)
{
    short sink = 0;
    error = ErrorWord(error, sink);
    *error = kNoErr;
    if (count == nullptr)
        return false;
    // With *count 4 and the third point failing, *count becomes 2: h[0], h[1] and v[0], v[1] are
    // good, while the entries at index 2 have been overwritten. A count of 0 succeeds without
    // touching the arrays.
    for (unsigned int i = 0; i < *count; ++i) {
        if (!UtilReadPointDescriptor(handleProcs, parameters, token, &h[i], &v[i], error) || *error != kNoErr) {
            *count = i;
            return false;
        }
    }
    return true;
}

bool UtilWritePointListDescriptor(HandleProcs* handleProcs, WriteDescriptorProcs* procs, PIWriteDescriptor* token,
                                  unsigned int key, unsigned int* count, double* h, double* v, short* error)
{
    short sink = 0;
    error = ErrorWord(error, sink);
    *error = kNoErr;
    if (count == nullptr)
        return false;
    // Every point goes under the same key. *count changes only on failure, and points written
    // before it stay in the token's descriptor.
    for (unsigned int i = 0; i < *count; ++i) {
        *error = kNoErr;
        if (!UtilWritePointDescriptor(handleProcs, procs, token, key, &h[i], &v[i], error)) {
            *count = i;
            return false;
        }
    }
    return true;
}
