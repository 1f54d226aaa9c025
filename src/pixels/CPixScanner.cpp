#include "pixels/CPixScanner.h"

#include <memory>

#include "pixels/CPixIterator.h"

namespace Dravon {

void CPixScanner::List::Reserve()
{
    unsigned long const needed = (static_cast<unsigned long>(mCount) + 1) * sizeof(CPixIterator*);
    if (mBlock.Size() < needed)
        mBlock.Resize(CBlock::Pad(needed, mBlock.Granule()), 0);
}

void CPixScanner::List::Add(CPixIterator* iterator)
{
    reinterpret_cast<CPixIterator**>(mBlock.Data())[mCount++] = iterator;
}

CPixScanner::CPixScanner() = default;

// The members are complete once the body runs, so a throw from Append runs
// their destructors but not ours: Dispose frees what was filed.
CPixScanner::CPixScanner(CPixmap& pixmap, CRectL const& rect, int firstPlane, int planeCount)
{
    try {
        Append(pixmap, rect, firstPlane, planeCount);
    } catch (...) {
        Dispose();
        throw;
    }
}

CPixScanner::CPixScanner(CPixmap& pixmap1, CPixmap& pixmap2, CRectL const& rect1, CRectL const& rect2, int firstPlane1,
                         int planeCount1, int firstPlane2, int planeCount2)
{
    try {
        Append(pixmap1, rect1, firstPlane1, planeCount1);
        Append(pixmap2, rect2, firstPlane2, planeCount2);
    } catch (...) {
        Dispose();
        throw;
    }
}

CPixScanner::~CPixScanner() { Dispose(); }

// Every list that takes the iterator has room for it before any of them
// takes it, so an allocation failure files nothing and the lists stay in
// step with one another.
void CPixScanner::Append(CPixmap& pixmap, CRectL const& rect, int firstPlane, int planeCount)
{
    auto iterator = std::make_unique<CPixIterator>(pixmap, rect, firstPlane, planeCount);
    if (iterator->IsEmpty())
        return;
    if (!mAll.IsEmpty()) {
        CRectL const first = mAll[0]->ReqBounds();
        CRectL const own = iterator->ReqBounds();
        if (own.Width() != first.Width() || own.Height() != first.Height())
            return;
    }
    List* group = &mSingle;
    if (iterator->MultiplePass()) {
        group = &mLead;
        if (!mLead.IsEmpty() && !iterator->AlignsWith(*mLead[0])) {
            if (!mMisaligned.IsEmpty() && !iterator->AlignsWith(*mMisaligned[0]))
                return;
            auto copy = std::make_unique<CPixIterator>(*iterator);
            mAll.Reserve();
            mMisaligned.Reserve();
            mCopies.Reserve();
            mOperation.Reserve();
            mMisaligned.Add(iterator.get());
            mAll.Add(iterator.release());
            mOperation.Add(copy.get());
            mCopies.Add(copy.release());
            return;
        }
    }
    mAll.Reserve();
    group->Reserve();
    mOperation.Reserve();
    group->Add(iterator.get());
    mOperation.Add(iterator.get());
    mAll.Add(iterator.release());
}

void CPixScanner::Scan(Operation operation, void* context)
{
    if (mAll.IsEmpty())
        return;
    struct Finishing {
        CPixScanner& scanner;
        ~Finishing() { scanner.Finish(); }
    } const finishing{*this};
    for (int i = 0; i < mAll.Count(); ++i)
        mAll[i]->SetPosition(-1, 0, false);
    for (int i = 0; i < mCopies.Count(); ++i)
        mCopies[i]->SetEmpty();
    if (mLead.IsEmpty()) {
        if (!Advance(mSingle))
            return;
        Aim(mSingle, 0, 0, 0, 0);
        operation(*this, context);
        return;
    }
    // Single-pass iterators hold their one segment for the whole scan.
    if (!mSingle.IsEmpty() && !Advance(mSingle))
        return;
    if (mMisaligned.IsEmpty())
        ScanLead(operation, context);
    else
        ScanMisaligned(operation, context);
}

void CPixScanner::Scan(CScannerPixop& pixop) { Scan(OpFunction, &pixop); }

bool CPixScanner::OpFunction(CPixScanner const& scanner, void* context)
{
    return static_cast<CScannerPixop*>(context)->DoPixop(scanner);
}

CPixIterator* CPixScanner::Iterator(int index) const
{
    return index >= 0 && index < mOperation.Count() ? mOperation[index] : nullptr;
}

void CPixScanner::Dispose()
{
    mOperation.Clear();
    mSingle.Clear();
    mLead.Clear();
    mMisaligned.Clear();
    for (int i = mAll.Count(); i-- > 0;)
        delete mAll[i];
    mAll.Clear();
    for (int i = mCopies.Count(); i-- > 0;)
        delete mCopies[i];
    mCopies.Clear();
}

bool CPixScanner::Advance(List const& group)
{
    for (int i = 0; i < group.Count(); ++i) {
        if (!group[i]->Next_LRTB(true))
            return false;
    }
    return true;
}

void CPixScanner::Aim(List const& group, int x, int y, int width, int height)
{
    for (int i = 0; i < group.Count(); ++i)
        group[i]->CalcPixels(x, y, width, height);
}

// Each lead segment is one piece; the single-pass iterators are aimed at
// the same place relative to their requests.
void CPixScanner::ScanLead(Operation operation, void* context)
{
    CPixIterator const& lead = *mLead[0];
    while (Advance(mLead)) {
        CRectL const segment = lead.SegBounds();
        CRectL const request = lead.ReqBounds();
        Aim(mSingle, segment.left - request.left, segment.top - request.top, segment.Width(), segment.Height());
        Aim(mLead, 0, 0, 0, 0);
        if (!operation(*this, context))
            return;
    }
}

// Inside each lead segment the copies of the misaligned iterators are
// narrowed to the matching part of their pixmaps and walked segment by
// segment: every piece then lies inside one tile of both alignments.
void CPixScanner::ScanMisaligned(Operation operation, void* context)
{
    CPixIterator const& lead = *mLead[0];
    CPixIterator const& narrowed = *mCopies[0];
    while (Advance(mLead)) {
        CRectL const segment = lead.SegBounds();
        CRectL const request = lead.ReqBounds();
        int const dx = segment.left - request.left;
        int const dy = segment.top - request.top;
        for (int i = 0; i < mMisaligned.Count(); ++i) {
            CRectL const own = mMisaligned[i]->ReqBounds();
            mCopies[i]->SetRequest(own.left + dx, own.top + dy, segment.Width(), segment.Height());
        }
        while (Advance(mCopies)) {
            CRectL const piece = narrowed.SegBounds();
            CRectL const part = narrowed.ReqBounds();
            int const ex = piece.left - part.left;
            int const ey = piece.top - part.top;
            Aim(mSingle, dx + ex, dy + ey, piece.Width(), piece.Height());
            Aim(mLead, ex, ey, piece.Width(), piece.Height());
            Aim(mCopies, 0, 0, 0, 0);
            if (!operation(*this, context))
                return;
        }
    }
}

void CPixScanner::Finish()
{
    for (int i = 0; i < mAll.Count(); ++i)
        mAll[i]->SetNULL();
    for (int i = 0; i < mCopies.Count(); ++i)
        mCopies[i]->SetEmpty();
}

} // namespace Dravon
