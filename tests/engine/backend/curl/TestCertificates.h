/*
 * Runs three openssl commands from the constructor, each feeding the next through files in one
 * temporary directory: a self-signed authority, then a server key with a signing request, then the
 * certificate signed from both. The accessors return paths whether or not those files exist, so a
 * test checks isMade() before it hands them to a server or client.
 */
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/engine/services/TempDir.h"

namespace engine {

// A certificate authority and a server certificate for 127.0.0.1 signed by
// it, made with the openssl tool into a temporary directory for one test.
class TestCertificates {
  public:
    TestCertificates() {
        // The temporary stream closes at the end of this statement, so the extensions are on disk
        // before the third command reads them.
        std::ofstream(dir_.file("server.ext")) << "subjectAltName=IP:127.0.0.1\n"
                                                  "basicConstraints=CA:FALSE\n"
                                                  "extendedKeyUsage=serverAuth\n";
        const std::string openssl = std::string(COMBWORK_OPENSSL) + " ";
        // With -nodes the private keys are written unencrypted, so no command stops to ask for a
        // passphrase.
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
        const std::string quiet = " > /dev/null 2>&1";
        // The && chain stops at the first failing command, since a later one would lack its input
        // files.
        made_ = run(openssl + "req -x509" + key + "-keyout " + caKey() + " -out " + caFile() +
                    " -days 2 -subj /CN=Combwork-Test-CA" + quiet) &&
                run(openssl + "req" + key + "-keyout " + serverKeyFile() + " -out " +
                    dir_.file("server.csr") + " -subj /CN=127.0.0.1" + quiet) &&
                run(openssl + "x509 -req -in " + dir_.file("server.csr") + " -CA " + caFile() +
                    " -CAkey " + caKey() + " -CAcreateserial -days 2 -extfile " +
                    dir_.file("server.ext") + " -out " + serverCertFile() + quiet);
    }

    bool isMade() const { return made_; }
    std::string caFile() const { return dir_.file("ca.crt"); }
    std::string serverCertFile() const { return dir_.file("server.crt"); }
    std::string serverKeyFile() const { return dir_.file("server.key"); }

  private:
    std::string caKey() const { return dir_.file("ca.key"); }
    static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

    TempDir dir_;
    bool made_ = false;
};

}  // namespace engine
