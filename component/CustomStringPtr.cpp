/*
 * Each cursor owns one heap Strategy that does its reading and stepping, and these objects are
 * recycled through one pool per kind (plain memory or document) instead of being allocated per
 * copy. TakeFrom takes a free object from the source's pool and copies the source into it, cloning
 * only when that pool is empty. Release puts an owned object back until the pool holds kPoolLimit,
 * and deletes it beyond that. Postfix and arithmetic operators write into one static cursor per
 * kind whose strategy is marked not owned, so Release never pools or deletes it.
 */
#include "component/CustomStringPtr.h"

#include <typeinfo>

namespace component {

namespace {

// Function-local statics, built on first use; both pools live until static destruction.
CustomStringPtr::Pool& PlainPool() {
    static CustomStringPtr::Pool pool;
    return pool;
}

CustomStringPtr::Pool& DocumentPool() {
    static CustomStringPtr::Pool pool;
    return pool;
}

}  // namespace

// Only objects waiting in the free list are deleted here; strategies still held by cursors are not
// in it.
CustomStringPtr::Pool::~Pool() {
    for (Strategy* s : free)
        delete s;
}

// Copies only position; the clone belongs to the source's pool, or to the plain pool when the
// source has none.
CustomStringPtr::Strategy* CustomStringPtr::Strategy::Clone() const {
    auto* s = new Strategy;
    s->position = position;
    s->pool = pool ? pool : &KindPool();
    s->owned = true;
    return s;
}

// A null pool in other leaves this object's pool as it is, so copying from a pool-less stack
// prototype keeps a pooled object attached to its pool.
void CustomStringPtr::Strategy::Assign(const Strategy& other) {
    position = other.position;
    if (other.pool)
        pool = other.pool;
}

CustomStringPtr::Strategy& CustomStringPtr::Strategy::SharedTemporary() const {
    static Strategy temporary;
    return temporary;
}

CustomStringPtr::Pool& CustomStringPtr::Strategy::KindPool() const { return PlainPool(); }

// Assign copies position, indexer and index; the pool is then set as in the base Clone.
CustomStringPtr::Strategy* CustomStringPtr::ScintillaStrategy::Clone() const {
    auto* s = new ScintillaStrategy;
    s->Assign(*this);
    s->pool = pool ? pool : &KindPool();
    s->owned = true;
    return s;
}

void CustomStringPtr::ScintillaStrategy::Assign(const Strategy& other) {
    Strategy::Assign(other);
    if (auto* doc = dynamic_cast<const ScintillaStrategy*>(&other)) {
        indexer = doc->indexer;
        index = doc->index;
    }
}

// Cursors on the same indexer compare by index, e.g. index 7 minus index 4 gives 3.
long CustomStringPtr::ScintillaStrategy::Difference(const Strategy& other) const {
    auto* doc = dynamic_cast<const ScintillaStrategy*>(&other);
    if (doc && doc->indexer == indexer)
        return static_cast<long>(index) - doc->index;
    return static_cast<long>(index) + 2;   // a foreign cursor is never equal and never after
}

CustomStringPtr::Strategy& CustomStringPtr::ScintillaStrategy::SharedTemporary() const {
    static ScintillaStrategy temporary;
    return temporary;
}

CustomStringPtr::Pool& CustomStringPtr::ScintillaStrategy::KindPool() const { return DocumentPool(); }

// ---------------------------------------------------------------------------

CustomStringPtr::Strategy* CustomStringPtr::TakeFrom(const Strategy& source) {
    // A recycled object is reassigned from the source and marked owned again, so it keeps this
    // pool as its home.
    Pool& pool = source.pool ? *source.pool : source.KindPool();
    if (!pool.free.empty()) {
        Strategy* s = pool.free.back();
        pool.free.pop_back();
        s->Assign(source);
        s->pool = &pool;
        s->owned = true;
        return s;
    }
    Strategy* s = source.Clone();
    s->pool = &pool;
    return s;
}

// Strategies with owned false are never pooled or deleted; a full pool deletes the object.
void CustomStringPtr::Release(Strategy* s) {
    if (!s || !s->owned)
        return;   // the shared temporaries belong to nobody
    if (s->pool && s->pool->free.size() < kPoolLimit)
        s->pool->free.push_back(s);
    else
        delete s;
}

// One static cursor per kind, so a document temporary never shares storage with a plain one; each
// is built on its first call.
CustomStringPtr& CustomStringPtr::TemporaryFor(const Strategy& s) {
    if (dynamic_cast<const ScintillaStrategy*>(&s)) {
        static CustomStringPtr cursor(&s.SharedTemporary());
        return cursor;
    }
    static CustomStringPtr cursor(&s.SharedTemporary());
    return cursor;
}

// Built from a stack prototype so the strategy comes from the plain pool; the position is cleared
// because the object may be recycled.
CustomStringPtr::CustomStringPtr() {
    Strategy plain;
    plain.pool = &PlainPool();
    m_strategy = TakeFrom(plain);
    m_strategy->position = nullptr;
}

CustomStringPtr::CustomStringPtr(const char* p) : CustomStringPtr() { m_strategy->position = p; }

CustomStringPtr::CustomStringPtr(const CustomStringPtr& other) : m_strategy(TakeFrom(*other.m_strategy)) {}

CustomStringPtr::CustomStringPtr(Strategy* adopted) : m_strategy(adopted) {}

CustomStringPtr::~CustomStringPtr() { Release(m_strategy); }

// Same dynamic type: copied in place, keeping this object; otherwise swapped for a pooled object
// of the other cursor's kind.
CustomStringPtr& CustomStringPtr::operator=(const CustomStringPtr& other) {
    if (this == &other)
        return *this;
    if (typeid(*m_strategy) == typeid(*other.m_strategy)) {
        m_strategy->Assign(*other.m_strategy);
    } else {
        Release(m_strategy);
        m_strategy = TakeFrom(*other.m_strategy);
    }
    return *this;
}

CustomStringPtr CustomStringPtr::ForDocument(const DocumentIndexer& indexer) {
    ScintillaStrategy prototype;
    prototype.indexer = &indexer;
    prototype.index = 0;
    prototype.pool = &DocumentPool();
    return CustomStringPtr(TakeFrom(prototype));
}

// Returns the kind's temporary holding the old value; the next postfix, + or - on a cursor of the
// same kind overwrites it.
const CustomStringPtr& CustomStringPtr::operator++(int) {
    CustomStringPtr& temp = TemporaryFor(*m_strategy);
    temp.m_strategy->Assign(*m_strategy);
    m_strategy->Increment();
    return temp;
}

const CustomStringPtr& CustomStringPtr::operator--(int) {
    CustomStringPtr& temp = TemporaryFor(*m_strategy);
    temp.m_strategy->Assign(*m_strategy);
    m_strategy->Decrement();
    return temp;
}

const CustomStringPtr& CustomStringPtr::operator+(long n) const {
    CustomStringPtr& temp = TemporaryFor(*m_strategy);
    temp.m_strategy->Assign(*m_strategy);
    temp.m_strategy->Add(n);
    return temp;
}

const CustomStringPtr& CustomStringPtr::operator-(long n) const {
    CustomStringPtr& temp = TemporaryFor(*m_strategy);
    temp.m_strategy->Assign(*m_strategy);
    temp.m_strategy->Subtract(n);
    return temp;
}

// Two null cursors are equal, and a null cursor never equals a non-null one, whatever Difference
// would give.
bool CustomStringPtr::operator==(const CustomStringPtr& o) const {
    if (IsNull() || o.IsNull())
        return IsNull() && o.IsNull();
    return m_strategy->Equal(*o.m_strategy);
}

std::size_t CustomStringPtr::PlainPoolSize() { return PlainPool().free.size(); }
std::size_t CustomStringPtr::DocumentPoolSize() { return DocumentPool().free.size(); }

}  // namespace component
