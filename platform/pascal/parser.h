#pragma once
// The parser: one function per grammar rule, each starting with its
// production. Builds an untyped tree; the first syntax error ends the parse
// (CompileError carries the message and position).

#include "platform/pascal/ast.h"
#include "platform/pascal/lexer.h"

#include <stdexcept>
#include <string>

namespace pascal {

struct CompileError {
    std::string text;
    uint32_t row = 0, col = 0;
    int module = -1; // filled by the compile driver when left at -1
};

struct ParseOptions {
    bool allowNoBegin = true;
    bool allowNoEnd = true;
    bool allowUnit = true;
};

class Parser {
public:
    Parser(std::string_view src, NodeArena& arena, ParseOptions opts = {});

    // file := program | unit
    Node* parseFile();

    // Pieces used by the declaration API (plug-in texts):
    // routine heading ["forward"-less], a type, a parameter-less expression.
    Node* parseHeadingText(bool allowConstructor);
    Node* parseTypeText();
    bool atEnd() const { return tok_.kind == Tok::Eof; }
    void skipSemicolons();

    bool isUnit() const { return isUnit_; }

private:
    [[noreturn]] void error(const std::string& msg);
    [[noreturn]] void error(const std::string& msg, const Token& at);
    [[noreturn]] void expected(const char* what);
    void next();
    bool accept(Tok k);
    void expect(Tok k);
    Token expectIdent();
    // Every node is made through the builder of its kind, at the current
    // token or at t.
    template <NK K> ast::Builder<K> build() { return {arena_, tok_.row, tok_.col}; }
    template <NK K> ast::Builder<K> build(const Token& t) { return {arena_, t.row, t.col}; }

    Node* parseProgram();
    Node* parseUnit();
    Node* finishUnit(Node* block);
    Node* parseUses();
    void parseDeclarations(Node* block, bool inUnitInterface);
    Node* parseBlock(bool main);
    void parseConstSection(Node* block);
    Node* parseConstList(bool forceList);
    void parseTypeSection(Node* block);
    void parseVarSection(Node* block);
    Node* parseRoutine();
    Node* parseHeading(bool allowConstructor);
    void parseParams(Node* heading);
    Node* parseType();
    Node* parseParamType();
    Node* parseRecord();
    Node* parseProcType();
    Node* parseCompound();
    void parseStatementList(Node* list, Tok end1, Tok end2 = Tok::Eof, Tok end3 = Tok::Eof);
    Node* parseStatement();
    Node* parseIf();
    Node* parseCase();
    Node* parseFor();
    Node* parseWhile();
    Node* parseRepeat();
    Node* parseWith();
    Node* parseTry();
    Node* parseRaise();
    Node* parseExpr();
    Node* parseBinary(int minPrec);
    Node* parseUnary();
    Node* parsePrimary();
    Node* parseDesignatorTail(Node* base);
    Node* parseSetCons();
    void parseArgs(Node* call, Tok close);

    Lexer lex_;
    Token tok_;
    Token peekTok_;
    bool hasPeek_ = false;
    NodeArena& arena_;
    ParseOptions opts_;
    bool isUnit_ = false;
    int depth_ = 0; // nesting of expressions, statements and types
    const Token& peekNext();
    // Bounds the nesting so later phases, which recurse over the tree, stay
    // within the native stack whatever the input.
    struct DepthGuard {
        Parser& p;
        explicit DepthGuard(Parser& parser) : p(parser) {
            if (++p.depth_ > kMaxDepth) p.error("Expression or statement nested too deeply");
        }
        ~DepthGuard() { --p.depth_; }
    };
    static constexpr int kMaxDepth = 1000;
    static constexpr int kMaxChain = 2000;
};

} // namespace pascal
