#pragma once

#include "core/CBlock.h"
#include "core/CRectL.h"

namespace Dravon {

class CPixIterator;
class CPixScanner;
class CPixmap;

// A pixel operation as an object, for the object form of CPixScanner::Scan.
class CScannerPixop {
public:
    virtual ~CScannerPixop() = default;
    // Works on the scanner's current piece; false stops the scan.
    virtual bool DoPixop(CPixScanner const& scanner) = 0;
};

// Walks the same relative rectangle of one or more pixmaps piece by piece
// and calls a pixel operation for every piece. Before each call every
// pixmap's iterator describes a piece of the same size at the same offset
// from its own request, and no piece crosses a tile edge of any pixmap, so
// the operation sees plain rows of memory.
//
// Each appended pixmap gets an iterator, filed by how its request is cut:
//
//   all          every accepted iterator, in order (owned)
//   operation    what the operation sees, in the order of Append
//   single       requests of one segment
//   lead         multiple-pass iterators aligned with the first of them
//   misaligned   multiple-pass iterators aligned with the first that does
//                not align with the lead
//   copies       one copy per misaligned iterator (owned), narrowed during
//                a scan to the lead's current segment and walked inside it
//
// A pixmap whose clipped request is empty, or of another size than the
// first accepted one, or cut a third way, is left out without notice: the
// operation list is then shorter, and an operation must look at
// GetIteratorCount before it reaches for a second pixmap.
//
// Every scan leaves every iterator positioned nowhere with no tile held,
// however it ends. The pixmaps must outlive the scanner and keep their size.
class CPixScanner {
public:
    using Operation = bool (*)(CPixScanner const& scanner, void* context);

    CPixScanner();
    CPixScanner(CPixmap& pixmap, CRectL const& rect, int firstPlane, int planeCount);
    CPixScanner(CPixmap& pixmap1, CPixmap& pixmap2, CRectL const& rect1, CRectL const& rect2, int firstPlane1,
                int planeCount1, int firstPlane2, int planeCount2);
    CPixScanner(CPixScanner const&) = delete;
    CPixScanner& operator=(CPixScanner const&) = delete;
    ~CPixScanner();

    // Makes an iterator over the pixmap's rectangle and plane range and
    // files it, or silently refuses it.
    void Append(CPixmap& pixmap, CRectL const& rect, int firstPlane, int planeCount);
    void Scan(Operation operation, void* context);
    void Scan(CScannerPixop& pixop);
    static bool OpFunction(CPixScanner const& scanner, void* context);

    // Entry i of the operation list; null past its end.
    CPixIterator* Iterator(int index) const;
    int GetIteratorCount() const { return mOperation.Count(); }

    void Dispose();

private:
    // A list of iterator pointers; its block grows four entries at a time
    // and has room for one more entry before anything is filed, so that
    // filing itself cannot fail halfway.
    class List {
    public:
        int Count() const { return mCount; }
        bool IsEmpty() const { return mCount == 0; }
        CPixIterator* operator[](int index) const { return Entries()[index]; }
        // Room for one more; throws the out-of-memory error.
        void Reserve();
        // After Reserve; never throws.
        void Add(CPixIterator* iterator);
        void Clear() { mCount = 0; }

    private:
        CPixIterator* const* Entries() const { return reinterpret_cast<CPixIterator* const*>(mBlock.Data()); }

        CObjectBlock mBlock{0, 32};
        int mCount = 0;
    };

    // Next_LRTB on every iterator of the list; false once one runs out.
    static bool Advance(List const& group);
    // Aims every iterator of the list at (x, y, width, height) of its
    // current segment.
    static void Aim(List const& group, int x, int y, int width, int height);
    void ScanLead(Operation operation, void* context);
    void ScanMisaligned(Operation operation, void* context);
    // Every iterator positioned nowhere, every copy empty.
    void Finish();

    List mAll;
    List mOperation;
    List mSingle;
    List mLead;
    List mMisaligned;
    List mCopies;
};

} // namespace Dravon
