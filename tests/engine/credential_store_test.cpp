/*
 * Exercises CredentialStore on a temporary folder, and its seal and open functions directly. The
 * first test follows a value through write, read, a second store on the same folder and erase, and
 * looks at the files on disk. The second damages sealed values, the key file and the data file in
 * turn, and ends by writing again over the damage.
 */
#include "engine/credential_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/files.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

TEST(CredentialStore, KeepsValuesSealedUnderAPrivateKey) {
    test::TempDir dir;
    CredentialStore store(dir.path());
    EXPECT_EQ(store.read("token"), "");
    ASSERT_TRUE(store.write("token", "very-secret-value").ok());
    ASSERT_TRUE(store.write("other", "").ok());
    EXPECT_EQ(store.read("token"), "very-secret-value");
    EXPECT_EQ(CredentialStore(dir.path()).read("token"), "very-secret-value");  // reads back after a restart

    std::string data = Files::read_file(dir / "credentials.dat", 1 << 20).value_or("");
    EXPECT_EQ(data.find("very-secret"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "credentials.key").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Files::read_bytes(dir / "credentials.key", 100)->size(), CredentialStore::KEY_BYTES);

    ASSERT_TRUE(store.erase("token").ok());
    EXPECT_EQ(store.read("token"), "");
}

TEST(CredentialStore, ATamperedOrMovedValueReadsAsNone) {
    std::vector<unsigned char> key(CredentialStore::KEY_BYTES, 7);
    std::string sealed = *CredentialStore::seal(key, "a", "value");
    EXPECT_EQ(CredentialStore::open(key, "a", sealed), "value");
    EXPECT_FALSE(CredentialStore::open(key, "b", sealed));  // bound to its name
    std::string flipped = sealed;
    // One flipped bit just past the first NONCE_BYTES bytes is enough for open to refuse the whole
    // value.
    flipped[CredentialStore::NONCE_BYTES] ^= 1;
    EXPECT_FALSE(CredentialStore::open(key, "a", flipped));
    EXPECT_FALSE(CredentialStore::open(key, "a", sealed.substr(0, 20)));
    std::vector<unsigned char> other(CredentialStore::KEY_BYTES, 8);
    EXPECT_FALSE(CredentialStore::open(other, "a", sealed));
    // Two seals of one value differ: each has its own nonce.
    EXPECT_NE(*CredentialStore::seal(key, "a", "value"), sealed);

    test::TempDir dir;
    CredentialStore store(dir.path());
    ASSERT_TRUE(store.write("token", "x").ok());
    // The same store object goes on being used, so read must take key and data from disk again
    // rather than from the earlier write.
    ASSERT_TRUE(Files::write_atomic(dir / "credentials.key", std::string(32, 'k')));
    EXPECT_EQ(store.read("token"), "");
    ASSERT_TRUE(Files::write_atomic(dir / "credentials.dat", "{not json"));
    EXPECT_EQ(store.read("token"), "");
    // A damaged key file gives way to a new key and a new store.
    ASSERT_TRUE(Files::write_atomic(dir / "credentials.key", "short"));
    ASSERT_TRUE(store.write("token", "y").ok());
    EXPECT_EQ(store.read("token"), "y");
}

}  // namespace
}  // namespace quill
