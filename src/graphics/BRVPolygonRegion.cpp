// Scan conversion of polygons into regions.
//
// Every edge that is not horizontal enters an edge table, a list of
// scanline lists in ascending y, each holding the edges whose top is on that
// row, sorted by x. Walking the rows from the top, the edges of each row's
// list join an active edge list kept sorted by x; each active edge steps its
// x from row to row with an integer (Bresenham) rule and leaves the list
// after its last row. Every row gives a sorted list of crossings, which pair
// up (left, right) into the row's spans:
//
//      row y:   x0   x1       x2   x3        spans [x0, x1) and [x2, x3)
//                ▕▔▔▔▔▏        ▕▔▔▔▔▏
//
// Under the even-odd rule every active edge is a crossing. Under the winding
// rule only the edges where the winding count turns from zero to non-zero or
// back are, kept as a second list through the active edges (the winding
// list), rebuilt whenever the order of the active edges changes.
//
// A polygon's bottom row is not filled, nor, as spans are half-open, the
// right edge of a span: a polygon covers the pixels whose top left corner
// lies inside it.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/CPointL.h"
#include "core/CoordinateCast.h"
#include "graphics/BRVRegion.h"
#include "plat/memory/Memory.h"

namespace {

using Box = BRVRegionBox;

constexpr int kScanlineListsPerBlock = 25;
constexpr std::int64_t kFirstPointBlock = 200;

// An edge of the polygon, active from its top row to ymax. Its x steps by m
// or m1 (= m ± 1) per row as the decision variable d says; the arithmetic is
// in 64 bits, so that no edge across the 32-bit range overflows it.
struct Edge {
    int ymax;
    std::int64_t x;
    std::int64_t d;
    std::int64_t m;
    std::int64_t m1;
    std::int64_t incr1;
    std::int64_t incr2;
    bool clockwise;
    Edge* next;
    Edge* back;
    Edge* nextWinding;

    void Step()
    {
        bool const major = m1 > 0 ? d > 0 : d >= 0;
        x += major ? m1 : m;
        d += major ? incr1 : incr2;
    }
};

struct ScanlineList {
    int y;
    Edge* edges;
    ScanlineList* next;
};

// Everything the conversion allocates, freed however it ends.
class Storage {
public:
    ~Storage()
    {
        plat::mem::Free(edges);
        plat::mem::Free(points);
        while (blocks) {
            Block* const next = blocks->next;
            plat::mem::Free(blocks);
            blocks = next;
        }
    }

    // A fresh scanline list, from blocks of 25; null when memory runs out.
    ScanlineList* NewScanlineList()
    {
        if (!blocks || used == kScanlineListsPerBlock) {
            auto* const block = static_cast<Block*>(plat::mem::Malloc(sizeof(Block)));
            if (!block)
                return nullptr;
            block->next = blocks;
            blocks = block;
            used = 0;
        }
        return &blocks->lists[used++];
    }

    // Adds a crossing; false when memory runs out.
    bool AddPoint(std::int64_t x, int y)
    {
        if (pointCount == pointCapacity) {
            std::int64_t const capacity = pointCapacity == 0 ? kFirstPointBlock : pointCapacity * 2;
            void* const grown = capacity <= std::numeric_limits<int>::max()
                ? plat::mem::Realloc(points, std::size_t(capacity) * sizeof(Dravon::CPointL))
                : nullptr;
            if (!grown)
                return false;
            points = static_cast<Dravon::CPointL*>(grown);
            pointCapacity = capacity;
        }
        points[pointCount++] = Dravon::CPointL(Dravon::SaturateToInt32(x), y);
        return true;
    }

    Edge* edges = nullptr;
    Dravon::CPointL* points = nullptr;
    std::int64_t pointCount = 0;

private:
    struct Block {
        ScanlineList lists[kScanlineListsPerBlock];
        Block* next;
    };
    Block* blocks = nullptr;
    int used = 0;
    std::int64_t pointCapacity = 0;
};

struct EdgeTable {
    int ymin = 0;
    int ymax = 0;
    ScanlineList* lists = nullptr; // ascending y
};

// Files an edge under its top row, before the first edge there whose x is
// not less than its own.
bool InsertEdge(EdgeTable& table, Edge* edge, int y, Storage& storage)
{
    ScanlineList** link = &table.lists;
    while (*link && (*link)->y < y)
        link = &(*link)->next;
    if (!*link || (*link)->y > y) {
        ScanlineList* const list = storage.NewScanlineList();
        if (!list)
            return false;
        *list = ScanlineList { y, nullptr, *link };
        *link = list;
    }
    Edge** place = &(*link)->edges;
    while (*place && (*place)->x < edge->x)
        place = &(*place)->next;
    edge->next = *place;
    *place = edge;
    return true;
}

bool BuildEdgeTable(Dravon::CPointL const* points, int count, Edge* edges, EdgeTable& table, Storage& storage)
{
    bool first = true;
    Dravon::CPointL const* previous = &points[count - 1];
    for (int i = 0; i < count; ++i) {
        Dravon::CPointL const* const current = &points[i];
        Dravon::CPointL const* top = previous;
        Dravon::CPointL const* bottom = current;
        bool const clockwise = previous->y <= current->y;
        if (!clockwise)
            std::swap(top, bottom);
        if (bottom->y != top->y) {
            Edge& edge = *edges++;
            std::int64_t const dy = std::int64_t(bottom->y) - top->y;
            std::int64_t const dx = std::int64_t(bottom->x) - top->x;
            std::int64_t const m = dx / dy;
            edge.ymax = bottom->y - 1; // the bottom row is not filled
            edge.x = top->x;
            edge.m = m;
            edge.clockwise = clockwise;
            if (dx < 0) {
                edge.m1 = m - 1;
                edge.incr1 = -2 * dx + 2 * dy * edge.m1;
                edge.incr2 = -2 * dx + 2 * dy * m;
                edge.d = 2 * m * dy - 2 * dx - 2 * dy;
            } else {
                edge.m1 = m + 1;
                edge.incr1 = 2 * dx - 2 * dy * edge.m1;
                edge.incr2 = 2 * dx - 2 * dy * m;
                edge.d = -2 * m * dy + 2 * dx;
            }
            if (!InsertEdge(table, &edge, top->y, storage))
                return false;
            // The rows run between the extreme vertices; those of horizontal
            // edges are always the ends of other edges too.
            if (first) {
                table.ymin = table.ymax = previous->y;
                first = false;
            }
            table.ymin = std::min(table.ymin, previous->y);
            table.ymax = std::max(table.ymax, previous->y);
        }
        previous = current;
    }
    return true;
}

// Merges a row's new edges into the active list, each before the first
// active edge whose x is not less than its own.
void LoadActiveEdges(Edge* head, Edge* edges)
{
    Edge* previous = head;
    Edge* active = head->next;
    while (edges) {
        while (active && active->x < edges->x) {
            previous = active;
            active = active->next;
        }
        Edge* const following = edges->next;
        edges->next = active;
        if (active)
            active->back = edges;
        edges->back = previous;
        previous->next = edges;
        previous = edges;
        edges = following;
    }
}

// The winding list: the active edges where the count of crossings (+1 for a
// clockwise edge, -1 otherwise) turns from zero to non-zero or back.
void BuildWindingList(Edge* head)
{
    Edge* last = head;
    bool inside = true;
    int winding = 0;
    for (Edge* edge = head->next; edge; edge = edge->next) {
        winding += edge->clockwise ? 1 : -1;
        if (inside == (winding != 0)) {
            last->nextWinding = edge;
            last = edge;
            inside = !inside;
        }
    }
    last->nextWinding = nullptr;
}

// Re-sorts the active list by x after a row's steps; an edge moves back only
// past edges with a strictly greater x, and never past the head. Answers
// whether anything moved.
bool SortActiveEdges(Edge* head)
{
    bool changed = false;
    Edge* edge = head->next;
    while (edge) {
        Edge* const insert = edge;
        Edge* chase = edge;
        while (chase->back != head && chase->back->x > insert->x)
            chase = chase->back;
        edge = edge->next;
        if (chase != insert) {
            Edge* const chaseBack = chase->back;
            insert->back->next = edge;
            if (edge)
                edge->back = insert->back;
            insert->next = chase;
            chase->back->next = insert;
            chase->back = insert;
            insert->back = chaseBack;
            changed = true;
        }
    }
    return changed;
}

// Emits the crossings of every row; false when memory runs out.
bool Scan(EdgeTable const& table, bool evenOdd, Storage& storage)
{
    Edge head {};
    ScanlineList const* list = table.lists;
    bool fixWinding = false;
    for (int y = table.ymin; y < table.ymax; ++y) {
        if (list && list->y == y) {
            LoadActiveEdges(&head, list->edges);
            if (!evenOdd)
                BuildWindingList(&head);
            list = list->next;
        }
        Edge* previous = &head;
        Edge* winding = head.next;
        for (Edge* edge = head.next; edge;) {
            if (evenOdd || edge == winding) {
                if (!storage.AddPoint(edge->x, y))
                    return false;
                if (!evenOdd)
                    winding = winding->nextWinding;
            }
            if (edge->ymax == y) {
                // The edge's last row: it leaves the list.
                previous->next = edge->next;
                edge = previous->next;
                if (edge)
                    edge->back = previous;
                fixWinding = true;
            } else {
                edge->Step();
                previous = edge;
                edge = edge->next;
            }
        }
        if (SortActiveEdges(&head) || fixWinding) {
            if (!evenOdd)
                BuildWindingList(&head);
            fixWinding = false;
        }
    }
    return true;
}

// Pairs the crossings into boxes. A row with a single span extends the box
// of the row above when that box has the same span and is alone in its
// band; every other row makes a band of its own. Spans of one row that touch
// join, so no two boxes of a band touch.
bool PointsToBoxes(Storage const& storage, BRVRegion* region)
{
    std::int64_t const pairs = storage.pointCount / 2;
    Box* const boxes = static_cast<Box*>(
        plat::mem::Realloc(region->boxes, std::size_t(std::max<std::int64_t>(pairs, 1)) * sizeof(Box)));
    if (!boxes)
        return false;
    region->boxes = boxes;
    region->capacity = int(std::max<std::int64_t>(pairs, 1));

    Dravon::CPointL const* const points = storage.points;
    int count = 0;
    Box bounds { std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, 0 };
    for (std::int64_t i = 0; i < pairs; ++i) {
        Dravon::CPointL const& left = points[2 * i];
        Dravon::CPointL const& right = points[2 * i + 1];
        if (left.x == right.x)
            continue;
        if (count > 0) {
            Box& last = boxes[count - 1];
            bool const aloneInBand = count == 1 || boxes[count - 2].y1 != last.y1;
            bool const rowHasOneSpan = i + 1 < pairs && points[2 * i + 2].y > right.y;
            if (last.x1 == left.x && last.x2 == right.x && last.y2 == left.y && aloneInBand && rowHasOneSpan) {
                last.y2 = right.y + 1;
                continue;
            }
            if (last.y1 == left.y && last.x2 >= left.x) {
                last.x2 = std::max(last.x2, right.x);
                bounds.x2 = std::max(bounds.x2, last.x2);
                continue;
            }
        }
        boxes[count++] = Box { left.x, right.x, left.y, right.y + 1 };
        bounds.x1 = std::min(bounds.x1, left.x);
        bounds.x2 = std::max(bounds.x2, right.x);
    }
    region->count = count;
    if (count > 0) {
        bounds.y1 = boxes[0].y1;
        bounds.y2 = boxes[count - 1].y2;
        region->bounds = bounds;
    } else
        region->bounds = Box { 0, 0, 0, 0 };
    return true;
}

bool IsRectangle(Dravon::CPointL const* p, int count)
{
    if (count != 4 && !(count == 5 && p[4] == p[0]))
        return false;
    return (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x)
        || (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y);
}

} // namespace

BRVRegion* BRVPolygonRegion(Dravon::CPointL const* points, int count, int rule)
{
    BRVRegion* const region = BRVCreateRegion();
    if (!region)
        return nullptr;

    if (IsRectangle(points, count)) {
        Box const bounds { std::min(points[0].x, points[2].x), std::max(points[0].x, points[2].x),
                           std::min(points[0].y, points[2].y), std::max(points[0].y, points[2].y) };
        region->bounds = bounds;
        if (bounds.x1 != bounds.x2 && bounds.y1 != bounds.y2) {
            region->boxes[0] = bounds;
            region->count = 1;
        }
        return region;
    }
    if (count < 2)
        return region;

    Storage storage;
    storage.edges = static_cast<Edge*>(plat::mem::Malloc(std::size_t(count) * sizeof(Edge)));
    EdgeTable table;
    if (!storage.edges || !BuildEdgeTable(points, count, storage.edges, table, storage)
        || !Scan(table, rule == kBRVEvenOddRule, storage) || !PointsToBoxes(storage, region)) {
        BRVDestroyRegion(region);
        return nullptr;
    }
    return region;
}
