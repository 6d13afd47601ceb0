// A character cursor that behaves like `const char*` but reads through an
// exchangeable strategy: plain memory, or a document read by position (bytes
// before 0 and at or past the end read as 0), so code written against a char
// pointer can walk a document without copying it.
//
// Strategy objects are recycled through one pool per kind (at most 30 free
// objects each): cursors are copied constantly by such code and must not
// allocate per character. Postfix ++/-- and + / - return a shared temporary
// cursor that stays valid only until the next such operation; copy it to
// keep it.
#pragma once

#include "component/DocumentSearch.h"

#include <cstddef>
#include <vector>

namespace component {

// A document read by position, up to an end position.
class DocumentIndexer {
public:
    DocumentIndexer(const ByteSource& src, int end) : m_src(src), m_end(end < src.length ? end : src.length) {}
    char CharAt(int pos) const { return (pos < 0 || pos >= m_end) ? '\0' : m_src.data[pos]; }
    int End() const { return m_end; }

private:
    ByteSource m_src;
    int m_end;
};

class CustomStringPtr {
public:
    class Strategy;
    class ScintillaStrategy;
    struct Pool {
        std::vector<Strategy*> free;
        ~Pool();
    };
    static constexpr std::size_t kPoolLimit = 30;

    // The plain-memory strategy, also the base of the others.
    class Strategy {
    public:
        Strategy() = default;
        virtual ~Strategy() = default;
        virtual Strategy* Clone() const;
        virtual void SetNull() { position = nullptr; }
        virtual void Assign(const Strategy& other);
        virtual char Deref() const { return *position; }
        virtual char Index(long n) const { return position[n]; }
        virtual void Increment() { ++position; }
        virtual void Decrement() { --position; }
        virtual void Add(long n) { position += n; }
        virtual void Subtract(long n) { position -= n; }
        virtual long Difference(const Strategy& other) const { return static_cast<long>(position - other.position); }
        virtual bool IsNull() const { return position == nullptr; }
        bool Equal(const Strategy& other) const { return Difference(other) == 0; }
        bool Less(const Strategy& other) const { return Difference(other) < 0; }
        bool LessOrEqual(const Strategy& other) const { return Difference(other) < 1; }
        virtual Strategy& SharedTemporary() const;
        virtual Pool& KindPool() const;

        const char* position = nullptr;
        Pool* pool = nullptr;
        bool owned = false;
    };

    // Reads a document through its indexer; index -1 is the null cursor.
    class ScintillaStrategy : public Strategy {
    public:
        Strategy* Clone() const override;
        void SetNull() override { index = -1; }
        void Assign(const Strategy& other) override;
        char Deref() const override { return indexer && index >= 0 ? indexer->CharAt(index) : '\0'; }
        char Index(long n) const override {
            return indexer && index >= 0 ? indexer->CharAt(static_cast<int>(index + n)) : '\0';
        }
        void Increment() override { ++index; }
        void Decrement() override { --index; }
        void Add(long n) override { index += static_cast<int>(n); }
        void Subtract(long n) override { index -= static_cast<int>(n); }
        long Difference(const Strategy& other) const override;
        bool IsNull() const override { return index == -1; }
        Strategy& SharedTemporary() const override;
        Pool& KindPool() const override;

        const DocumentIndexer* indexer = nullptr;
        int index = 0;
    };

    CustomStringPtr();                               // plain memory, position unset
    CustomStringPtr(const char* p);                  // plain memory at p
    CustomStringPtr(const CustomStringPtr& other);
    explicit CustomStringPtr(Strategy* adopted);     // takes the strategy as it is
    ~CustomStringPtr();
    CustomStringPtr& operator=(const CustomStringPtr& other);

    // A cursor over a document at position 0.
    static CustomStringPtr ForDocument(const DocumentIndexer& indexer);

    char operator*() const { return m_strategy->Deref(); }
    char operator[](long n) const { return m_strategy->Index(n); }
    CustomStringPtr& operator++() { m_strategy->Increment(); return *this; }
    CustomStringPtr& operator--() { m_strategy->Decrement(); return *this; }
    CustomStringPtr& operator+=(long n) { m_strategy->Add(n); return *this; }
    CustomStringPtr& operator-=(long n) { m_strategy->Subtract(n); return *this; }
    const CustomStringPtr& operator++(int);
    const CustomStringPtr& operator--(int);
    const CustomStringPtr& operator+(long n) const;
    const CustomStringPtr& operator-(long n) const;
    long operator-(const CustomStringPtr& other) const { return m_strategy->Difference(*other.m_strategy); }

    void SetNull() { m_strategy->SetNull(); }
    bool IsNull() const { return m_strategy->IsNull(); }
    explicit operator bool() const { return !IsNull(); }

    bool operator==(const CustomStringPtr& o) const;
    bool operator!=(const CustomStringPtr& o) const { return !(*this == o); }
    bool operator<(const CustomStringPtr& o) const { return m_strategy->Less(*o.m_strategy); }
    bool operator<=(const CustomStringPtr& o) const { return m_strategy->LessOrEqual(*o.m_strategy); }
    bool operator>(const CustomStringPtr& o) const { return o.m_strategy->Less(*m_strategy); }
    bool operator>=(const CustomStringPtr& o) const { return o.m_strategy->LessOrEqual(*m_strategy); }

    const Strategy& GetStrategy() const { return *m_strategy; }
    static std::size_t PlainPoolSize();
    static std::size_t DocumentPoolSize();

private:
    static Strategy* TakeFrom(const Strategy& source);
    static void Release(Strategy* s);
    // The static cursor that carries a kind's shared temporary.
    static CustomStringPtr& TemporaryFor(const Strategy& s);

    Strategy* m_strategy;
};

}  // namespace component
