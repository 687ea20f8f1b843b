#include "commands/define.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/recording_output.h"
#include "engine/engine.h"

namespace qv {
namespace {

using testing::describeVector;
using testing::inputList;

class DefineTest : public ::testing::Test {
protected:
    // Runs a definition the way the executor does: by the kind of its right side.
    void run(const std::string& line) {
        const std::size_t assign = line.find(":=");
        const std::string head = line.substr(0, assign);
        std::string right = line.substr(assign + 2, line.size() - assign - 3);
        if (head.find('(') != std::string::npos) return defineFunction(session, line);
        const std::string cut = right.substr(0, right.find('('));
        if (const Tvariable* v = session.lookup(cut)) {
            if (v->kind == KindVector) return defineVector(session, line);
            if (v->kind == KindExpression) return defineExpression(session, line);
            return defineFunction(session, line);
        }
        if (right.rfind("vec(", 0) == 0) return defineVector(session, line);
        for (const char* k : {"sdnf(", "scnf(", "mindnf(", "poly(", "expr("})
            if (right.rfind(k, 0) == 0) return defineExpression(session, line);
        defineFunction(session, line);
    }

    void ok(const std::string& line) {
        run(line);
        ASSERT_EQ(session.errorCode, ErrNone) << line;
    }

    const Tvariable& entry(const std::string& name) {
        const Tvariable* v = session.lookup(name);
        EXPECT_NE(v, nullptr) << name;
        static const Tvariable none;
        return v ? *v : none;
    }

    // "(x&y) over (x,y)" for a stored function.
    std::string function(const std::string& name) {
        const Tvariable& v = entry(name);
        if (v.kind != KindFunction) return "not a function";
        const Tfunction& f = session.function(v);
        return formulaText(f) + " over " + inputList(f.alphabet);
    }

    Session session;
};

TEST_F(DefineTest, FunctionsAreStoredWithTheirHeadAsAlphabet) {
    ok("f(x,y):=x&y;");
    EXPECT_EQ(function("f"), "(x&y) over (x,y)");
    ok("f2(x,y):=func(x&y);");
    EXPECT_EQ(function("f2"), "(x&y) over (x,y)");

    ok("g:=1;");
    EXPECT_EQ(function("g"), "1 over ()");
    Tfuncvector values;
    ASSERT_TRUE(truthVector(session.function(entry("g")), values));
    EXPECT_EQ(describeVector(values), "1 over ()");

    // Calls are expanded before the tree is built; the arguments stand where the parameters stood.
    ok("h(p,q):=f(q,p);");
    EXPECT_EQ(function("h"), "(q&p) over (p,q)");
    ok("f(x,y):=x|y;");
    EXPECT_EQ(function("h"), "(q&p) over (p,q)");  // h keeps its own value

    ok("v:=vec(0110,(a,b));");
    ok("s(a,b):=sdnf(v);");
    EXPECT_EQ(function("s"), "(((!a)&b)|(a&(!b))) over (a,b)");
    ok("c(x):=x&1|0;");
    EXPECT_EQ(function("c"), "((x&1)|0) over (x)");
}

TEST_F(DefineTest, VectorsAndExpressions) {
    ok("u:=vec(0110,(x,y));");
    EXPECT_EQ(entry("u").kind, KindVector);
    EXPECT_EQ(describeVector(session.vector(entry("u"))), "0110 over (x,y)");
    ok("w:=u;");
    EXPECT_EQ(describeVector(session.vector(entry("w"))), "0110 over (x,y)");
    ok("u:=vec(x&y,(x,y));");
    EXPECT_EQ(describeVector(session.vector(entry("w"))), "0110 over (x,y)");  // w is a copy
    EXPECT_EQ(describeVector(session.vector(entry("u"))), "0001 over (x,y)");

    ok("e:=expr(a&b);");
    EXPECT_EQ(session.expression(entry("e")), "a&b");
    ok("e2:=e;");
    EXPECT_EQ(session.expression(entry("e2")), "(a&b)");
    ok("v:=vec(0110,(a,b));");
    ok("e:=sdnf(v);");
    EXPECT_EQ(session.expression(entry("e")), "!a&b|a&!b");
    EXPECT_EQ(entry("e").slot, 1);
    EXPECT_EQ(session.exprCount(), 2);
}

struct DefinitionError {
    std::string line;
    std::uint8_t code;
    std::string param;  // "keep" when errorParam must stay as it was
};

TEST_F(DefineTest, FailedDefinitionsSetTheirErrorAndStoreNothing) {
    ok("f(x,y):=x&y;");
    ok("v:=vec(0110,(a,b));");
    ok("e:=expr(a|b);");
    const std::vector<DefinitionError> cases = {
        {"g:=x;", ErrUnknownIdentifier, "keep"},
        {"g(x,y):=x&z;", ErrUnknownIdentifier, "keep"},
        {"g(x,y):=sdnf(v);", ErrUnknownIdentifier, "keep"},  // the normal form uses a and b
        {"g:=a&b;", ErrUnknownIdentifier, "keep"},
        {"g(x,x):=x;", ErrWrongAlphabet, "keep"},
        {"g(v):=v;", ErrWrongAlphabet, "keep"},       // a parameter named like a stored value
        {"g(a+b):=a;", ErrWrongAlphabet, "keep"},
        {"g:=f;", ErrWrongAlphabet, "keep"},          // f has parameters: no call, no formula
        {"g(x):=f(x);", ErrWrongAlphabet, "keep"},
        {"g(x,y):=vec(0110,(x,y));", ErrWrongType, "vec"},  // the value is a vector
        {"g(a,b):=func(v);", ErrWrongType, "vec"},
        {"g(x):=x&v;", ErrUnallowed, "keep"},
        {"g(x):=sdnf(e);", ErrWrongType, "sdnf"},
        {"w:=f;", ErrWrongType, ""},                  // a stored value that is not a vector
        {"w:=e;", ErrWrongType, ""},
        {"w:=u(x);", ErrUnknownIdentifier, "keep"},
        {"w:=vec(011,(x,y));", ErrWrongType, "vec"},
        {"w:=vec(01,(x,x));", ErrWrongAlphabet, "keep"},
        {"w:=vec(x&q,(x));", ErrUnknownIdentifier, "keep"},
        {"d:=expr(v);", ErrWrongType, "expr"},
        {"d:=sdnf(e);", ErrWrongType, "sdnf"},
        {"d:=expr(f(p));", ErrWrongAlphabet, "keep"},
    };
    for (const auto& c : cases) {
        const auto before = session.vars.size();
        const auto funcs = session.funcCount(), vectors = session.vectorCount(), exprs = session.exprCount();
        session.errorCode = ErrNone;
        session.errorParam = "keep";
        const std::size_t assign = c.line.find(":=");
        const std::string head = c.line.substr(0, assign);
        const std::string name = head.substr(0, head.find('('));
        if (name == "w") defineVector(session, c.line);
        else if (name == "d") defineExpression(session, c.line);
        else defineFunction(session, c.line);
        EXPECT_EQ(session.errorCode, c.code) << c.line;
        EXPECT_EQ(session.errorParam, c.param) << c.line;
        EXPECT_EQ(session.vars.size(), before) << c.line;
        EXPECT_EQ(session.funcCount(), funcs) << c.line;
        EXPECT_EQ(session.vectorCount(), vectors) << c.line;
        EXPECT_EQ(session.exprCount(), exprs) << c.line;
    }
    EXPECT_EQ(function("f"), "(x&y) over (x,y)");
}

TEST_F(DefineTest, FailedRedefinitionKeepsTheOldValue) {
    ok("f(x,y):=x&y;");
    run("f(x,y):=x&z;");
    EXPECT_EQ(session.errorCode, ErrUnknownIdentifier);
    EXPECT_EQ(function("f"), "(x&y) over (x,y)");
}

TEST_F(DefineTest, RedefinitionKeepsThePlaceOrTakesASlotOfTheNewKind) {
    ok("f(x,y):=x&y;");
    ok("g(x):=!x;");
    ok("e:=expr(a|b);");
    ok("f(p):=p;");  // same kind: same entry, same slot
    EXPECT_EQ(session.vars[0].name, "f");
    EXPECT_EQ(entry("f").slot, 1);
    EXPECT_EQ(session.funcCount(), 2);
    EXPECT_EQ(function("f"), "p over (p)");

    ok("f:=vec(01,(x));");  // another kind: a slot of its own in the vector store
    EXPECT_EQ(entry("f").kind, KindVector);
    EXPECT_EQ(entry("f").slot, 1);
    EXPECT_EQ(function("g"), "(!x) over (x)");

    ok("g:=expr(c&d);");
    EXPECT_EQ(entry("g").kind, KindExpression);
    EXPECT_EQ(entry("g").slot, 2);
    EXPECT_EQ(session.expression(entry("e")), "a|b");
    EXPECT_EQ(session.expression(entry("g")), "c&d");
    EXPECT_EQ(session.varCount(), 3);
}

// sdnf(w) leaves the text "a"; once a stored vector is named a, the text
// evaluated again is that vector, which has no formula to store.
TEST_F(DefineTest, ExpressionWhoseValueTurnsIntoAVectorIsRefused) {
    ok("w:=vec(01,(a));");
    ok("a:=vec(1,h);");
    run("d:=sdnf(w);");
    EXPECT_EQ(session.errorCode, ErrWrongType);
    EXPECT_EQ(session.errorParam, "vec");
    EXPECT_EQ(session.lookup("d"), nullptr);
}

// An expression whose expanded value names itself where no call can drop it
// would expand for ever: it is refused and the name keeps what it had. A
// self-reference in the arguments of a function not defined yet is stored,
// since that function may drop it.
TEST_F(DefineTest, SelfReferenceOutsideCallsIsRefusedAndKeepsTheOldValue) {
    const struct {
        std::vector<const char*> before;
        const char* line;
        int code;
        const char* stored;  // the name's text afterwards, or null for none
    } cases[] = {
        // scnf of a vector over (a,c) names the input c
        {{"w:=vec(0110,(a,c));"}, "c:=scnf(w);", ErrUnallowed, nullptr},
        {{"w:=vec(0110,(a,c));", "c:=expr(a&b);"}, "c:=scnf(w);", 0, "(a|(a&b))&(!a|!(a&b))"},
        {{"w:=vec(0110,(a,c));", "c:=expr(x);", "c:=expr(c|y);"}, "c:=expr(c&z);", 0, "((x)|y)&z"},
        {{}, "c:=expr(c);", ErrUnallowed, nullptr},
        {{}, "c:=expr(!(c)&a);", ErrUnallowed, nullptr},
        {{}, "c:=expr(c(a)|b);", ErrUnallowed, nullptr},
        // through a stored expression that names c as an input
        {{"p:=expr(c|a);"}, "c:=expr(p&b);", ErrUnallowed, nullptr},
        {{"e:=expr(a&b);"}, "a:=expr(e);", ErrUnallowed, nullptr},
        {{"p:=expr(q|a);", "q:=expr(x);"}, "q:=expr(p&b);", 0, "((x)|a)&b"},
        // only whole names count
        {{}, "c:=expr(cc|ac|c1);", 0, "cc|ac|c1"},
        // inside a call, at any depth, the function may still drop it
        {{}, "e:=expr(f(e,b));", 0, "f(e,b)"},
        {{}, "e:=expr(g(x,(h((e)))));", 0, "g(x,(h((e))))"},
        // a call closes: what follows it is outside again
        {{}, "e:=expr(f(x)&e);", ErrUnallowed, nullptr},
    };
    for (const auto& c : cases) {
        session = Session{};
        for (const char* line : c.before) ok(line);
        run(c.line);
        EXPECT_EQ(session.errorCode, c.code) << c.line;
        const std::string name(c.line, std::string_view(c.line).find(":="));
        const Tvariable* v = session.lookup(name);
        if (!c.stored) {
            EXPECT_EQ(v, nullptr) << c.line;
            continue;
        }
        ASSERT_NE(v, nullptr) << c.line;
        ASSERT_EQ(v->kind, KindExpression) << c.line;
        EXPECT_EQ(session.expression(*v), c.stored) << c.line;
    }
}

TEST_F(DefineTest, FunctionsWithManyInputsAreStoredVectorsAreNot) {
    ok("big(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q):=a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p&q;");
    EXPECT_EQ(session.function(entry("big")).alphabet.inputCount(), 17);
    run("w:=vec(a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p&q,(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q));");
    EXPECT_EQ(session.errorCode, ErrUnallowed);
    EXPECT_EQ(session.lookup("w"), nullptr);
    // Sixteen inputs make a vector of 65,536 values.
    session.errorCode = ErrNone;
    ok("w:=vec(a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p,(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p));");
    EXPECT_EQ(session.vector(entry("w")).values.size(), 65536u);
}

}  // namespace
}  // namespace qv
