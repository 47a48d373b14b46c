#include "model/settings/profile_names.h"

#include "tests/model/settings/gbk_text.h"

#include <gtest/gtest.h>

namespace qh::profile {
namespace {

using qh::test::gbk;

TEST(ProfileNames, AsciiLettersMatchInEitherCase) {
  EXPECT_TRUE(sameProfileName("APPID", "appid"));
  EXPECT_TRUE(sameProfileName("AppId", "aPPiD"));
  EXPECT_TRUE(sameProfileName(gbk(u8"自带QQ参数"), gbk(u8"自带qq参数")));
  EXPECT_FALSE(sameProfileName("APPID", "APPID2"));
  EXPECT_FALSE(sameProfileName("APPID", "APP_D"));
  EXPECT_FALSE(sameProfileName("", "a"));
}

TEST(ProfileNames, SecondByteOfADoubleByteCharacterIsNotFolded) {
  // 0x81 0x41 and 0x81 0x61 are two different GBK characters; only their second
  // bytes differ, by the ASCII case bit.
  const std::string upper = "\x81\x41", lower = "\x81\x61";
  EXPECT_FALSE(sameProfileName(upper, lower));
  // ...while a letter after a complete double-byte character is folded.
  EXPECT_TRUE(sameProfileName(gbk(u8"参A"), gbk(u8"参a")));
}

}  // namespace
}  // namespace qh::profile
