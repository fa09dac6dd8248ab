#!/usr/bin/env python3
"""An independent implementation of the save container and the save file names, built on
python3-cryptography, for checking the C++ code against.

    save_format_reference.py encrypt IN OUT
    save_format_reference.py decrypt IN OUT
    save_format_reference.py filename NAME...

The pass phrase is read from $BASSLINE_SAVE_PASSPHRASE.
"""
import base64
import hashlib
import os
import re
import struct
import sys

from cryptography.hazmat.decrepit.ciphers.algorithms import TripleDES
from cryptography.hazmat.primitives import hashes, padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC

TAG = 0xFC010203040506CF


def container_key(pass_phrase, salt):
    kdf = PBKDF2HMAC(algorithm=hashes.SHA1(), length=32, salt=salt, iterations=1000)
    return kdf.derive(pass_phrase.encode("utf-8"))


def encrypt(pass_phrase, payload):
    iv, salt = os.urandom(16), os.urandom(16)
    record = struct.pack("<qQ", len(payload), TAG) + payload + hashlib.sha256(payload).digest()
    padder = padding.PKCS7(128).padder()
    padded = padder.update(record) + padder.finalize()
    encryptor = Cipher(algorithms.AES(container_key(pass_phrase, salt)), modes.CBC(iv)).encryptor()
    return iv + salt + encryptor.update(padded) + encryptor.finalize()


def decrypt(pass_phrase, container):
    if len(container) < 32 + 48 or (len(container) - 32) % 16:
        raise ValueError("container size %d is impossible" % len(container))
    iv, salt = container[:16], container[16:32]
    decryptor = Cipher(algorithms.AES(container_key(pass_phrase, salt)), modes.CBC(iv)).decryptor()
    padded = decryptor.update(container[32:]) + decryptor.finalize()
    unpadder = padding.PKCS7(128).unpadder()
    record = unpadder.update(padded) + unpadder.finalize()
    length, tag = struct.unpack("<qQ", record[:16])
    if tag != TAG:
        raise ValueError("tag mismatch")
    if length < 0 or len(record) != 16 + length + 32:
        raise ValueError("record holds %d bytes for a payload of %d" % (len(record), length))
    payload, digest = record[16:16 + length], record[16 + length:]
    if hashlib.sha256(payload).digest() != digest:
        raise ValueError("digest mismatch")
    return payload


def file_name(pass_phrase, name):
    key = hashlib.md5(pass_phrase.encode("utf-8")).digest()
    padder = padding.PKCS7(64).padder()
    padded = padder.update(name.encode("utf-8")) + padder.finalize()
    # K1 K2 K1 spelled out: the same cipher as a two-key TripleDES key.
    encryptor = Cipher(TripleDES(key + key[:8]), modes.ECB()).encryptor()
    text = base64.b64encode(encryptor.update(padded) + encryptor.finalize()).decode("ascii")
    return re.sub(r"[^A-Za-z0-9_-]", "", text)


def main(argv):
    pass_phrase = os.environ.get("BASSLINE_SAVE_PASSPHRASE")
    if not pass_phrase:
        print("BASSLINE_SAVE_PASSPHRASE is not set", file=sys.stderr)
        return 2
    if len(argv) == 3 and argv[0] in ("encrypt", "decrypt"):
        with open(argv[1], "rb") as source:
            data = source.read()
        try:
            result = encrypt(pass_phrase, data) if argv[0] == "encrypt" else decrypt(pass_phrase, data)
        except ValueError as error:
            print(error, file=sys.stderr)
            return 1
        with open(argv[2], "wb") as target:
            target.write(result)
        return 0
    if len(argv) >= 2 and argv[0] == "filename":
        for name in argv[1:]:
            print(file_name(pass_phrase, name))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
