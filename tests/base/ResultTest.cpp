// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Result.h"
#include "platform/file/FileResult.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace sonavik {
namespace {

// The errors a Result carries: the file layer's, and a plain message.
template<class E> struct ErrorSample;
// Each specialization makes an error of its type and turns one into text, so the typed tests can
// compare errors through their text without knowing the type.
template<> struct ErrorSample<FileError> {
    static FileError make() { return FileError::fromSystem(EACCES, "/x"); }
    static std::string text(const FileError& error) { return error.describe(); }
};
template<> struct ErrorSample<std::string> {
    static std::string make() { return "no closing quote"; }
    static std::string text(const std::string& error) { return error; }
};

template<class E> class ResultTest : public testing::Test {
};
using ErrorTypes = testing::Types<FileError, std::string>;
// Has to come before the TYPED_TESTs, which are instantiated once for each type in the list.
TYPED_TEST_SUITE(ResultTest, ErrorTypes);

TYPED_TEST(ResultTest, HoldsEitherTheValueOrTheError)
{
    using Sample = ErrorSample<TypeParam>;
    const Result<int, TypeParam> value(7);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 7);

    const Result<int, TypeParam> failure(Sample::make());
    ASSERT_FALSE(failure);
    EXPECT_EQ(Sample::text(failure.error()), Sample::text(Sample::make()));

    // A value that can only be moved. `owned` is not const, since the pointer is moved out of it
    // below.
    Result<std::unique_ptr<int>, TypeParam> owned(std::make_unique<int>(3));
    ASSERT_TRUE(owned);
    const std::unique_ptr<int> taken = std::move(*owned);
    EXPECT_EQ(*taken, 3);

    // A default-constructed Result<void> is a success. The inner parentheses keep the macro from
    // splitting its argument at the comma between the template arguments.
    EXPECT_TRUE((Result<void, TypeParam>()));
    const Result<void, TypeParam> voidFailure(Sample::make());
    ASSERT_FALSE(voidFailure);
    EXPECT_EQ(Sample::text(voidFailure.error()), Sample::text(Sample::make()));
}

TYPED_TEST(ResultTest, TakingTheSideNotHeldThrows)
{
    const Result<int, TypeParam> value(7);
    const Result<int, TypeParam> failure(ErrorSample<TypeParam>::make());
    const Result<void, TypeParam> success;
    // The casts to void discard the results, as only the throw matters. The exception depends on
    // the kind of Result: bad_variant_access where there is a value type, bad_optional_access for
    // void.
    EXPECT_THROW((void)value.error(), std::bad_variant_access);
    EXPECT_THROW((void)*failure, std::bad_variant_access);
    EXPECT_THROW((void)success.error(), std::bad_optional_access);
}

TEST(FileResultTest, IsTheResultOfAFileError)
{
    const FileResult<int> failure(FileError::fromSystem(EACCES, "/x"));
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.error().systemCode(), EACCES);
    EXPECT_EQ(failure.error().path(), "/x");
    // An error built from a kind, with no system code, keeps that kind through the void form as
    // well.
    EXPECT_EQ(FileResult<void>(FileError(FileErrorKind::ReadOnly, "/y")).error().kind(), FileErrorKind::ReadOnly);
}

} // namespace
} // namespace sonavik
