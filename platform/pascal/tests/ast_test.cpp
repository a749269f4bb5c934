// The syntax tree's contract: the parser leaves each kind's counts and marks
// where that kind's view reads them, and a view taken of a node of another
// kind stops a debug or sanitizer build.
#include "platform/pascal/ast.h"
#include "platform/pascal/parser.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace pascal;

// Each caller passes an arena that stays in scope while it reads the tree, as the loop at 279 and
// the second tree at 185 do.
Node* parse(NodeArena& arena, const std::string& src) {
    Parser p(src, arena);
    return p.parseFile();
}

// The first statement of the main block, or of a unit's initialization.
Node* firstStatement(Node* block) {
    // at(0) throws std::out_of_range when the body has no statement, so a source with an empty
    // block fails loudly instead of reading past the end.
    return ast::Block{block}.body()->kids.at(0);
}

// Each case pairs a source with checks that read it only through the ast views, so a change to
// where the parser stores counts or marks shows up as a wrong count or kind here.
TEST(SyntaxTree, ViewsReadWhatTheParserBuilt) {
    struct Case {
        const char* src;
        std::function<void(Node* block)> check;
    };
    const Case cases[] = {
        {"var a, b: Integer = 1; begin end.",
         [](Node* b) {
             // `a, b` form one group: two names under one type and one initializer. Keys are the
             // upper-case form of the name, hence "B" for `b`.
             ast::DeclVar d{ast::Block{b}.declaration(0)};
             EXPECT_EQ(d.nameCount(), 2u);
             EXPECT_EQ(d.name(1)->key, "B");
             EXPECT_EQ(d.type()->kind, NK::TName);
             EXPECT_EQ(d.init()->kind, NK::IntLit);
         }},
        {"begin case x of 1, 2..3: a; 4: ; else b; c end end.",
         [](Node* b) {
             // `else b; c` is not an arm, so the count is 2. In the first arm, `1, 2..3` gives two
             // labels, the second a Range, and the bare `a` parses as a CallStmt.
             ast::Case c{firstStatement(b)};
             ASSERT_EQ(c.armCount(), 2u);
             ast::CaseArm arm{c.arm(0)};
             EXPECT_EQ(arm.labelCount(), 2u);
             EXPECT_EQ(arm.label(1)->kind, NK::Range);
             EXPECT_EQ(arm.statement()->kind, NK::CallStmt);
             ASSERT_NE(c.elsePart(), nullptr);
             EXPECT_EQ(c.elsePart()->kids.size(), 2u);
             // The second tree goes into its own arena, which lives until the end of the lambda.
             // Its arm `2:` has an empty statement and still counts, and with no else part
             // elsePart() is nullptr.
             NodeArena other;
             ast::Case without{firstStatement(parse(other, "begin case x of 1: ; 2: end end."))};
             EXPECT_EQ(without.armCount(), 2u);
             EXPECT_EQ(without.elsePart(), nullptr);
         }},
        {"begin with a, b.c do d end.",
         [](Node* b) {
             // `b.c` is one subject, a Field node, so the two subjects are `a` and `b.c`.
             ast::With w{firstStatement(b)};
             EXPECT_EQ(w.subjectCount(), 2u);
             EXPECT_EQ(w.subject(1)->kind, NK::Field);
             EXPECT_EQ(w.body()->kind, NK::CallStmt);
         }},
        {"procedure P(const a, b: Integer = 1; var c); external 'p@lib'; "
         "function F: Integer; forward; begin end.",
         [](Node* b) {
             // The import text is read without its quotes. The heading has two groups, `const a,
             // b: Integer = 1` and `var c`, and only the first carries a default value.
             ast::DeclRoutine p{ast::Block{b}.declaration(0)};
             EXPECT_TRUE(p.isExternal());
             EXPECT_FALSE(p.isForward());
             EXPECT_EQ(p.importText()->text, "p@lib");
             ast::Heading h{p.heading()};
             EXPECT_FALSE(h.isFunction());
             ASSERT_EQ(h.groupCount(), 2u);
             ast::ParamGroup g{h.group(0)};
             EXPECT_EQ(g.nameCount(), 2u);
             EXPECT_EQ(g.defaultValue()->kind, NK::IntLit);
             EXPECT_EQ(ast::ParamGroup{h.group(1)}.type(), nullptr); // untyped var
             // A forward declaration is neither external nor defined here. Its heading still
             // carries the result type, keyed "INTEGER".
             ast::DeclRoutine f{ast::Block{b}.declaration(1)};
             EXPECT_TRUE(f.isForward());
             EXPECT_FALSE(f.isExternal());
             EXPECT_TRUE(ast::Heading{f.heading()}.isFunction());
             EXPECT_EQ(ast::Heading{f.heading()}.resultType()->key, "INTEGER");
         }},
        {"type R = record a, b: Integer; c: string end; A = array[1..2, Boolean] of R; "
         "P = function: Integer of object; C = array of const; begin end.",
         [](Node* b) {
             // type(i) is the type node of the i-th declaration in the type section.
             auto type = [&](size_t i) {
                 return ast::DeclType{ast::Block{b}.declaration(i)}.type();
             };
             // A record type's kids are its field groups. `a, b: Integer` is one group with two
             // names.
             ast::TFieldGroup g{type(0)->kids.at(0)};
             EXPECT_EQ(g.nameCount(), 2u);
             EXPECT_EQ(g.type()->key, "INTEGER");
             // `array[1..2, Boolean]` has two index types, a range and then a type name. It is not
             // open because it has index types.
             ast::TArray a{type(1)};
             EXPECT_FALSE(a.isOpen());
             EXPECT_EQ(a.indexCount(), 2u);
             EXPECT_EQ(a.indexType(1)->kind, NK::TName);
             EXPECT_EQ(a.elementType()->key, "R");
             // `of object` marks the procedural type, and its heading still tells a function from
             // a procedure.
             ast::TProc p{type(2)};
             EXPECT_TRUE(p.ofObject());
             EXPECT_TRUE(ast::Heading{p.heading()}.isFunction());
             EXPECT_TRUE(ast::TArray{type(3)}.isArrayOfConst());
         }},
        {"procedure Q(a: array of const; b: array of Integer); begin end; begin end.",
         [](Node* b) {
             // Both parameters are open arrays. Only the first is `array of const`, and the second
             // keeps its element type.
             ast::Heading h{ast::DeclRoutine{ast::Block{b}.declaration(0)}.heading()};
             ast::TArray a{ast::ParamGroup{h.group(0)}.type()};
             ast::TArray i{ast::ParamGroup{h.group(1)}.type()};
             EXPECT_TRUE(a.isOpen() && a.isArrayOfConst());
             EXPECT_TRUE(i.isOpen() && !i.isArrayOfConst());
             EXPECT_EQ(i.elementType()->key, "INTEGER");
         }},
        {"unit U; interface implementation initialization x; finalization y; z; end.",
         [](Node* b) {
             // A unit's body() is its initialization part (`x;`). The empty interface and
             // implementation sections add no declarations.
             ast::Block u{b};
             EXPECT_TRUE(u.isUnit());
             ASSERT_TRUE(u.hasFinalization());
             EXPECT_EQ(u.declarationCount(), 0u);
             EXPECT_EQ(u.body()->kids.size(), 1u);
             EXPECT_EQ(u.finalization()->kids.size(), 2u);
         }},
        {"begin for i := 3 downto 1 do ; "
         "try except on E: Exception do ; on EOther do ; else z end; try finally end end.",
         [](Node* b) {
             // The main block holds three statements: the for loop, the try-except and the
             // try-finally.
             auto& body = ast::Block{b}.body()->kids;
             EXPECT_TRUE(ast::For{body.at(0)}.downto());
             // The handlers are the two `on` clauses and then the else part. handler(0)->key is
             // the bound variable `E`; the second clause has no variable and is read through its
             // type name.
             ast::Try t{body.at(1)};
             EXPECT_FALSE(t.isFinally());
             ASSERT_EQ(t.handlerCount(), 3u);
             EXPECT_EQ(t.handler(0)->key, "E");
             EXPECT_EQ(ast::OnHandler{t.handler(1)}.typeName()->key, "EOTHER");
             EXPECT_EQ(t.handler(2)->kind, NK::Compound);
             EXPECT_TRUE(ast::Try{body.at(2)}.isFinally());
         }},
        {"const C: array[0..1] of Integer = (1, 2); D: R = (a: 1; b: 2); begin s := #1046 end.",
         [](Node* b) {
             // A typed constant in parentheses parses as a SetCons marked as a constant list. The
             // `name: value` form also marks it as a record constant.
             ast::SetCons c{ast::DeclConst{ast::Block{b}.declaration(0)}.value()};
             EXPECT_TRUE(c.isConstantList());
             EXPECT_FALSE(c.isRecordConstant());
             ast::SetCons d{ast::DeclConst{ast::Block{b}.declaration(1)}.value()};
             EXPECT_TRUE(d.isConstantList() && d.isRecordConstant());
             // The character code 1046 is above the 8-bit range, and the literal is expected to be
             // wide.
             EXPECT_TRUE(ast::StrLit{ast::Assign{firstStatement(b)}.value()}.isWide());
         }},
    };
    // A fresh arena per case keeps the trees apart. SCOPED_TRACE prints the failing source with
    // each failed expectation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        NodeArena arena;
        c.check(parse(arena, c.src));
    }
}

TEST(SyntaxTreeDeathTest, AViewOfAnotherKindStopsADebugBuild) {
    NodeArena arena;
    Node* loop = firstStatement(parse(arena, "begin for i := 1 to 2 do ; end."));
    // A view of the node's own kind is valid in every build. This line shows the node is a For
    // before the wrong views are taken.
    EXPECT_TRUE(ast::For{loop}.body() != nullptr);
    // A release build compiles the check out: the statements run and read
    // the For's fields as if they were a While's.
    EXPECT_DEBUG_DEATH((void)ast::While{loop}.condition(), "");
    // A Call view of the same For node is checked the same way as the While view.
    EXPECT_DEBUG_DEATH((void)ast::Call{loop}.intrinsic(), "");
}

} // namespace
