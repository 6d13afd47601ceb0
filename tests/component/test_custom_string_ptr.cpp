#include "component/CustomStringPtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using component::ByteSource;
using component::CustomStringPtr;
using component::DocumentIndexer;

namespace {

TEST(CustomStringPtrTest, DocumentCursorReadsLikeAPointer) {
    const std::string text = "abcdef";
    DocumentIndexer indexer(ByteSource(text), 4);   // reads stop at 4
    CustomStringPtr p = CustomStringPtr::ForDocument(indexer);
    EXPECT_EQ(*p, 'a');
    EXPECT_EQ(p[3], 'd');
    EXPECT_EQ(p[4], '\0');    // at the indexer's end
    EXPECT_EQ(p[-1], '\0');   // before position 0
    const CustomStringPtr& before = p++;
    EXPECT_EQ(*before, 'a');
    EXPECT_EQ(*p, 'b');
    CustomStringPtr q = p + 2;   // copied out of the shared temporary
    EXPECT_EQ(*q, 'd');
    EXPECT_EQ(q - p, 2);
    EXPECT_TRUE(p < q);
    EXPECT_TRUE(q >= p);
    q -= 2;
    EXPECT_TRUE(p == q);

    // Plain memory behaves the same.
    CustomStringPtr m(text.c_str());
    m += 3;
    EXPECT_EQ(*m, 'd');
    EXPECT_EQ(m - CustomStringPtr(text.c_str()), 3);
}

TEST(CustomStringPtrTest, NullCursorsAndForeignCursors) {
    const std::string text = "xy";
    DocumentIndexer indexer(ByteSource(text), 2);
    CustomStringPtr doc = CustomStringPtr::ForDocument(indexer);
    CustomStringPtr plain(text.c_str());
    CustomStringPtr nullPlain(static_cast<const char*>(nullptr));
    EXPECT_FALSE(doc == nullPlain);
    doc.SetNull();
    EXPECT_TRUE(doc.IsNull());
    EXPECT_FALSE(static_cast<bool>(doc));
    EXPECT_TRUE(doc == nullPlain);   // null equals null of either kind
    EXPECT_FALSE(doc == plain);
    // A cursor over another document is never equal, never ordered after.
    DocumentIndexer other(ByteSource(text), 2);
    CustomStringPtr a = CustomStringPtr::ForDocument(indexer);
    CustomStringPtr b = CustomStringPtr::ForDocument(other);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a < b);
}

TEST(CustomStringPtrTest, PoolsKeepThirtyStrategies) {
    const std::string text = "z";
    {
        std::vector<std::unique_ptr<CustomStringPtr>> cursors;
        for (int i = 0; i < 31; ++i)
            cursors.push_back(std::make_unique<CustomStringPtr>(text.c_str()));
    }
    EXPECT_EQ(CustomStringPtr::PlainPoolSize(), 30u);

    // Assigning a document cursor to a plain one swaps the strategy and hands
    // the plain one back to its pool.
    DocumentIndexer indexer(ByteSource(text), 1);
    CustomStringPtr doc = CustomStringPtr::ForDocument(indexer);
    CustomStringPtr plain(text.c_str());
    const std::size_t before = CustomStringPtr::PlainPoolSize();
    plain = doc;
    EXPECT_EQ(CustomStringPtr::PlainPoolSize(), before + 1);
    EXPECT_NE(dynamic_cast<const CustomStringPtr::ScintillaStrategy*>(&plain.GetStrategy()), nullptr);
    EXPECT_EQ(*plain, 'z');
}

}  // namespace
