#include "commands/operand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/define.h"
#include "commands/recording_output.h"
#include "support/values.h"

namespace qv {
namespace {

using testing::describeVector;

// f(x,y) = x&y, g(x) = !x, v = 0110 over (a,b), e = a|b.
class OperandTest : public ::testing::Test {
protected:
    void SetUp() override {
        define(defineFunction, "f(x,y):=x&y;");
        define(defineFunction, "g(x):=!x;");
        define(defineVector, "v:=vec(0110,(a,b));");
        define(defineExpression, "e:=expr(a|b);");
    }

    void define(void (*command)(Session&, const std::string&), const std::string& line) {
        command(session, line);
        ASSERT_EQ(session.errorCode, ErrNone) << line;
    }

    Ttempvar eval(const std::string& text) {
        Ttempvar t;
        evaluateOperand(session, text, t);
        return t;
    }

    Session session;
};

struct ValueCase {
    std::string operand;
    std::string vector;  // "digits over (inputs)" for a vector value
    std::string text;    // the formula text for an expression value
};

TEST_F(OperandTest, VectorOperands) {
    const std::vector<ValueCase> cases = {
        {"v", "0110 over (a,b)", ""},
        {"vec(0110,(x,y))", "0110 over (x,y)", ""},
        {"vec(0110,h(x,y))", "0110 over (x,y)", ""},  // text before the "(" of the header is ignored
        {"vec(01,(x,y))", "01 over (x,y)", ""},       // the bit count is not compared with the header
        {"vec(1,h)", "1 over ()", ""},                // a header without "(" has no inputs
        {"vec(0110,x,y)", "0110 over ()", ""},
        {"vec(x&y,(x,y))", "0001 over (x,y)", ""},
        {"vec(y,(x,y))", "0101 over (x,y)", ""},
        {"vec(y>x,(x,y))", "1011 over (x,y)", ""},    // bit order follows the header, not the formula
        {"vec(f(x,y)|g(x),(x,y))", "1101 over (x,y)", ""},  // references in the formula are expanded
        {"vec(e&c,(a,b,c))", "00010101 over (a,b,c)", ""},
        {"vec(x&1,(x,y))", "0011 over (x,y)", ""},
        {"vec(sdnf(v),(a,b))", "0110 over (a,b)", ""},
    };
    for (const auto& c : cases) {
        session.errorCode = ErrNone;
        Ttempvar t = eval(c.operand);
        EXPECT_EQ(session.errorCode, ErrNone) << c.operand;
        EXPECT_EQ(t.kind, KindVector) << c.operand;
        EXPECT_EQ(describeVector(t.vector), c.vector) << c.operand;
        EXPECT_EQ(static_cast<std::size_t>(t.vector.top) + 1, t.vector.values.size()) << c.operand;
    }
}

TEST_F(OperandTest, ExpressionOperands) {
    const std::vector<ValueCase> cases = {
        {"f(p,q)", "", "(p&q)"},
        {"f(p,q)&r", "", "(p&q)&r"},
        {"g(g(p))", "", "(!(!p))"},
        {"e&c", "", "(a|b)&c"},
        {"a&b", "", "a&b"},
        {"sdnf(v)", "", "!a&b|a&!b"},
        {"x&sdnf(v)", "", "x&!a&b|a&!b"},  // spliced without parentheses
        {"scnf(v)", "", "(a|b)&(!a|!b)"},
        {"poly(v)", "", "b+a"},
        {"mindnf(vec(0111,(a,b)))", "", "b|a"},
        {"sdnf(vec(0001,(p,q)))|scnf(vec(0111,(p,q)))", "", "p&q|(p|q)"},  // two calls, left to right
        {"expr(a&b)", "", "a&b"},
        {"expr(a)&b", "", "a"},  // text after the call is dropped
        {"c|expr(e)", "", "(a|b)"},
        {"expr(sdnf(v))", "", "!a&b|a&!b"},
    };
    for (const auto& c : cases) {
        session.errorCode = ErrNone;
        Ttempvar t = eval(c.operand);
        EXPECT_EQ(session.errorCode, ErrNone) << c.operand;
        EXPECT_EQ(t.kind, KindExpression) << c.operand;
        EXPECT_EQ(t.text, c.text) << c.operand;
    }
}

struct ErrorCase {
    std::string operand;
    std::uint8_t code;
    std::string param;  // errorParam afterwards; "keep" when it must be left unchanged
};

TEST_F(OperandTest, ErrorsAndTheirParameterWords) {
    const std::string longBits(std::size_t{1} << 17, '1');
    const std::vector<ErrorCase> cases = {
        // vector literals
        {"vec(011,(x,y))", ErrWrongType, "vec"},
        {"vec(0120,(x,y))", ErrWrongType, "vec"},
        {"vec(" + longBits + ",(x))", ErrWrongType, "vec"},  // more values than a vector holds
        {"vec(v,(x,y))", ErrWrongType, "vec"},               // a formula whose value is a vector
        {"vec(x&w,(x,y))", ErrUnknownIdentifier, "keep"},
        {"vec(x&y,(x,x))", ErrWrongAlphabet, "keep"},        // repeated header name
        {"vec(01,(v))", ErrWrongAlphabet, "keep"},           // header name of the workspace
        {"vec(x&f,(x))", ErrWrongAlphabet, "keep"},          // stored name outside the header
        {"vec(f(x),(x))", ErrWrongAlphabet, "keep"},         // wrong argument count inside
        {"vec(a&b&c&d&e1&f1&g1&h1&i1&j1&k1&l1&m1&n1&o1&p1&q1,(a,b,c,d,e1,f1,g1,h1,i1,j1,k1,l1,m1,n1,o1,p1,q1))",
         ErrUnallowed, "keep"},
        // expressions without keyword calls
        {"x&v", ErrUnallowed, "keep"},
        {"x&vec(01,(x))", ErrUnallowed, "keep"},
        {"xvecy&b", ErrUnallowed, "keep"},  // "vec" anywhere, even inside a name
        {"f(p)", ErrWrongAlphabet, "keep"},
        {"g(f(p,q))", ErrWrongAlphabet, "keep"},
        // keyword calls: the argument has the wrong kind
        {"sdnf(e)", ErrWrongType, "sdnf"},
        {"scnf(a&b)", ErrWrongType, "scnf"},
        {"mindnf(e)", ErrWrongType, "mindnf"},
        {"poly(a)", ErrWrongType, "poly"},
        {"expr(v)", ErrWrongType, "expr"},
        {"expr(vec(01,(x)))", ErrWrongType, "expr"},
        // keyword calls: whose error stands
        {"sdnf(x&v)", ErrWrongType, "sdnf"},          // expression argument: its error 5 is replaced
        {"sdnf(f(p))", ErrWrongAlphabet, "keep"},     // the whole operand is expanded first
        {"expr(f(p))", ErrWrongAlphabet, "keep"},
        {"sdnf(vec(01,(x,x)))", ErrWrongAlphabet, "keep"},  // vector argument: its own error stays
        {"poly(vec(012,(x)))", ErrWrongType, "vec"},
        {"expr(x&v)", ErrUnallowed, "keep"},          // expression argument: its own error stays
        {"expr(sdnf(e))", ErrWrongType, "sdnf"},
        {"x&sdnf(v)&v", ErrUnallowed, "keep"},        // the spliced text is checked again
        // a minimal form past a short task's work
        {"mindnf(" + testing::denseTenInputs() + ")", ErrLongTask, "keep"},
    };
    for (const auto& c : cases) {
        session.errorCode = ErrNone;
        session.errorParam = "keep";
        eval(c.operand);
        EXPECT_EQ(session.errorCode, c.code) << c.operand;
        EXPECT_EQ(session.errorParam, c.param) << c.operand;
    }
}

TEST_F(OperandTest, ClassificationAndCallArguments) {
    EXPECT_EQ(operandKind(session, "v"), KindVector);
    EXPECT_EQ(operandKind(session, "vec(01,(x))"), KindVector);
    EXPECT_EQ(operandKind(session, "vec"), KindExpression);
    EXPECT_EQ(operandKind(session, "v&a"), KindExpression);
    EXPECT_EQ(operandKind(session, "e"), KindExpression);
    EXPECT_EQ(operandKind(session, "f"), KindExpression);
    EXPECT_EQ(operandKind(session, "sdnf(v)"), KindExpression);

    EXPECT_EQ(callArgument("sdnf(v)&x", 5), "v");
    EXPECT_EQ(callArgument("expr((a|b)&c)|d", 5), "(a|b)&c");
    EXPECT_EQ(callArgument("x&mindnf(vec(01,(x)))", 9), "vec(01,(x))");
    EXPECT_EQ(callArgument("expr()", 5), "");
    EXPECT_EQ(callArgument("expr(a&(b", 5), "a&(b");  // no closing parenthesis: the rest
    EXPECT_EQ(callArgument("expr(", 5), "");
    EXPECT_EQ(callArgument("expr(", 50), "");
}

TEST_F(OperandTest, LongTasksAllowedLiftTheRefusal) {
    session.options.allowLongTasks = true;
    Ttempvar t = eval("mindnf(vec(01101001100101101001011001101001,(a1,b1,c1,d1,e1)))");
    EXPECT_EQ(session.errorCode, ErrNone);
    EXPECT_EQ(t.kind, KindExpression);
    EXPECT_EQ(std::count(t.text.begin(), t.text.end(), '|'), 15);
}

// A literal whose bit count disagrees with its header keeps the header; every
// analysis then reads only the values that are there.
TEST_F(OperandTest, MismatchedLiteralsStaySafeInEveryAnalysis) {
    for (const std::string literal : {"vec(01,(x,y))", "vec(0110,(x))", "vec(1,(x,y,z))", "vec(01,h)"}) {
        for (const std::string keyword : {"sdnf", "scnf", "mindnf", "poly"}) {
            const std::string operand = keyword + "(" + literal + ")";
            session.errorCode = ErrNone;
            Ttempvar t = eval(operand);
            EXPECT_EQ(session.errorCode, ErrNone) << operand;
            EXPECT_EQ(t.kind, KindExpression) << operand;
            EXPECT_FALSE(t.text.empty()) << operand;
        }
    }
}

TEST_F(OperandTest, DeepNestingIsRefusedNotOverflowed) {
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "expr(";
        s += "a&b";
        for (int i = 0; i < depth; ++i) s += ")";
        return s;
    };
    Ttempvar t = eval(nested(50));
    EXPECT_EQ(session.errorCode, ErrNone);
    EXPECT_EQ(t.text, "a&b");

    for (int depth : {300, 3000}) {
        session.errorCode = ErrNone;
        eval(nested(depth));
        EXPECT_EQ(session.errorCode, ErrUnallowed) << depth;
    }
}

// Each replacement of a keyword call evaluates the whole text again. A
// function that copies its argument many times would make that quadratic;
// the evaluation gives up with error 5 instead of running on and on.
TEST_F(OperandTest, RunawayKeywordCopiesEndWithError5) {
    std::string copies = "x";
    for (int i = 1; i < 64; ++i) copies += "&x";
    define(defineFunction, "k(x):=" + copies + ";");

    Ttempvar t = eval("expr(k(sdnf(v)))");  // 64 calls, each replaced in turn
    EXPECT_EQ(session.errorCode, ErrNone);
    std::size_t forms = 0;
    for (std::size_t p = t.text.find("!a&b|a&!b"); p != std::string::npos; p = t.text.find("!a&b|a&!b", p + 1))
        ++forms;
    EXPECT_EQ(forms, 64u);
    EXPECT_EQ(t.text.find("sdnf"), std::string::npos);

    eval("expr(k(k(sdnf(v))))");  // 4096 calls
    EXPECT_EQ(session.errorCode, ErrUnallowed);
}

TEST_F(OperandTest, EvaluationLeavesTheWorkspaceAlone) {
    const auto vars = session.vars;
    const auto exprs = session.exprs;
    eval("x&sdnf(v)|f(p,q)|e");
    eval("vec(f(x,y),(x,y))");
    eval("sdnf(e)");
    ASSERT_EQ(session.vars.size(), vars.size());
    for (std::size_t i = 0; i < vars.size(); ++i) {
        EXPECT_EQ(session.vars[i].name, vars[i].name);
        EXPECT_EQ(session.vars[i].kind, vars[i].kind);
        EXPECT_EQ(session.vars[i].slot, vars[i].slot);
    }
    EXPECT_EQ(session.exprs, exprs);
    EXPECT_EQ(describeVector(session.vectors[0]), "0110 over (a,b)");
}

}  // namespace
}  // namespace qv
