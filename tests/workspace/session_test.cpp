/*
 * Checks how a Session stores named expressions, vectors and functions, and which text belongs to
 * an error code. A name's entry in vars holds a kind and a slot, and the slot leads to the value
 * in the store for that kind. The tests store values under names, look the names up again and
 * compare the slots, counts and values. The later tests cover slot reuse and the limits, where a
 * refused store shows up in errorCode.
 */
#include "workspace/session.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Sets top to the index of the last element, so {0, 1} gives top 1 and an empty list gives -1.
Tfuncvector vectorOf(std::vector<std::uint8_t> values) {
    Tfuncvector v;
    v.values = std::move(values);
    v.top = static_cast<int>(v.values.size()) - 1;
    return v;
}

TEST(Session, NewNamesAppendAndRedefinitionKeepsPositionAndSlot) {
    Session s;
    s.storeExpression("e", "a");
    s.storeVector("v", vectorOf({0, 1}));
    s.storeExpression("g", "b");
    s.storeExpression("e", "c");
    ASSERT_EQ(s.varCount(), 3);
    EXPECT_EQ(s.vars[0].name, "e");
    // Slots count from 1 while the arrays count from 0, so slot 1 is exprs[0].
    EXPECT_EQ(s.vars[0].slot, 1);
    EXPECT_EQ(s.exprs[0], "c");
    EXPECT_EQ(s.exprCount(), 2);
    // This is "g": third among the names but second among the expressions, because "v" takes its
    // slot in the vector store.
    EXPECT_EQ(s.vars[2].slot, 2);
    EXPECT_EQ(s.lookup("v")->kind, KindVector);
    EXPECT_EQ(s.lookup("nothing"), nullptr);
}

TEST(Session, ChangingKindTakesANewSlotAndLeavesOtherValuesAlone) {
    Session s;
    s.storeExpression("a", "x");
    s.storeExpression("b", "y");
    s.storeVector("c", vectorOf({1, 0}));
    s.storeVector("b", vectorOf({0, 0, 0, 1}));  // b was an expression in slot 2
    const Tvariable* b = s.lookup("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, KindVector);
    // The 2 is a vector slot, not the old expression slot kept: "c" already holds vector slot 1.
    EXPECT_EQ(b->slot, 2);
    EXPECT_EQ(s.vector(*b).values, (std::vector<std::uint8_t>{0, 0, 0, 1}));
    EXPECT_EQ(s.vector(*s.lookup("c")).values, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(s.expression(*s.lookup("a")), "x");
    EXPECT_EQ(s.varCount(), 3);
}

TEST(Session, StoresGrowPastTheOldFixedCapacities) {
    Session s;
    for (int i = 0; i < 500; ++i) s.storeExpression("e" + std::to_string(i), "a");
    EXPECT_EQ(s.exprCount(), 500);
    EXPECT_EQ(s.lookup("e499")->slot, 500);
}

TEST(Session, ResetEmptiesEverythingAndSlotsStartAgainAtOne) {
    Session s;
    s.storeExpression("e", "a");
    s.storeVector("v", vectorOf({1}));
    s.pictCount = 7;
    s.resetWorkspace();
    EXPECT_EQ(s.varCount(), 0);
    EXPECT_EQ(s.exprCount() + s.vectorCount() + s.funcCount(), 0);
    EXPECT_EQ(s.lookup("e"), nullptr);
    // A reset empties the names and stores but leaves pictCount as it was.
    EXPECT_EQ(s.pictCount, 7);
    s.storeVector("e", vectorOf({0}));
    EXPECT_EQ(s.lookup("e")->slot, 1);
    EXPECT_EQ(s.lookup("e")->kind, KindVector);
}

TEST(Session, FunctionCopiesShareOneTreeThatOutlivesTheStore) {
    Session s;
    Tfunction f;
    auto tree = std::make_shared<Ttree>();
    tree->nodes.push_back(Tnode{});
    f.tree = tree;
    s.storeFunction("f", f);
    Tfunction copy = s.function(*s.lookup("f"));
    EXPECT_EQ(copy.tree.get(), tree.get());
    // The store, tree and f each hold a reference to the tree. All three are dropped so that copy
    // alone keeps it alive for the checks below.
    s.resetWorkspace();
    tree.reset();
    f = Tfunction{};
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.root().op, OpLeaf);
}

TEST(ErrorMessages, TextsOfTheSixErrors) {
    EXPECT_EQ(errorMessage(1, ""), "syntax error");
    EXPECT_EQ(errorMessage(2, ""), "unknown indentifier");
    EXPECT_EQ(errorMessage(3, "vec"), "wrong type of parameter in \"vec\"");
    EXPECT_EQ(errorMessage(3, ""), "wrong type of parameter in \"\"");
    EXPECT_EQ(errorMessage(4, ""), "wrong alphabet");
    EXPECT_EQ(errorMessage(5, ""), "unallowed operation");
    EXPECT_EQ(errorMessage(6, ""), "this task will got a lot of time");
    // Codes on either side of 1 to 6 give an empty text.
    EXPECT_EQ(errorMessage(0, ""), "");
    EXPECT_EQ(errorMessage(7, ""), "");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(SessionLimits, ANameChangingKindForeverKeepsTheStoresSmall) {
    Session s;
    s.storeExpression("keep", "k");
    for (int i = 0; i < 1000; ++i) {
        s.storeVector("a", vectorOf({static_cast<std::uint8_t>(i & 1)}));
        s.storeExpression("a", "x" + std::to_string(i));
        s.storeFunction("a", Tfunction{});
    }
    EXPECT_EQ(s.vectorCount(), 1);
    // The count includes the slot "a" left when it last became a function, so it is 2 although
    // "keep" is the one live expression.
    EXPECT_EQ(s.exprCount(), 2);
    EXPECT_EQ(s.funcCount(), 1);
    EXPECT_EQ(s.expression(*s.lookup("keep")), "k");
    s.storeExpression("b", "y");  // takes the slot that "a" left
    EXPECT_EQ(s.exprCount(), 2);
    EXPECT_EQ(s.expression(*s.lookup("b")), "y");
    EXPECT_FALSE(s.failed());
}

TEST(SessionLimits, TheNameTableIsBounded) {
    Session s;
    for (int i = 0; i < kMaxNames; ++i) s.storeExpression("e" + std::to_string(i), "a");
    ASSERT_FALSE(s.failed());
    s.storeExpression("e0", "redefined");  // an existing name still takes a new value
    EXPECT_FALSE(s.failed());
    s.storeVector("one_more", vectorOf({1}));
    EXPECT_EQ(s.errorCode, ErrUnallowed);
    // A refused store must leave neither a name nor a value behind.
    EXPECT_EQ(s.lookup("one_more"), nullptr);
    EXPECT_EQ(s.varCount(), kMaxNames);
    EXPECT_EQ(s.vectorCount(), 0);
}

TEST(SessionLimits, StoredExpressionTextsAreBoundedTogether) {
    Session s;
    // Two halves fill the limit exactly if it is even, so one more character is refused.
    const std::size_t half = kMaxStoredText / 2;
    s.storeExpression("a", std::string(half, 'x'));
    s.storeExpression("b", std::string(half, 'y'));
    ASSERT_FALSE(s.failed());
    s.storeExpression("c", "z");
    EXPECT_EQ(s.errorCode, ErrUnallowed);
    EXPECT_EQ(s.lookup("c"), nullptr);
    // Cleared by hand so that failed() below reports on the next stores, not on the refused one.
    s.errorCode = ErrNone;
    s.storeExpression("b", "short");  // replacing a text gives its room back
    s.storeExpression("c", "z");
    EXPECT_FALSE(s.failed());
    s.storeVector("a", vectorOf({1}));  // so does leaving the kind
    // With "a" now a vector, the texts held are "short" and "z", 6 characters, which leaves room
    // for another half.
    s.storeExpression("d", std::string(half, 'w'));
    EXPECT_FALSE(s.failed());
}

}  // namespace
}  // namespace qv
