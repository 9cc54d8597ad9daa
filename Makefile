# The same commands as ./vertolan.sh, for those who type make.
.PHONY: run test web bench package deps clean

run:
	./vertolan.sh run $(ARGS)

test:
	./vertolan.sh test

# The browser page: a folder of static files, build-web/page/.
web:
	./vertolan.sh web

bench:
	./vertolan.sh bench

# The Debian package, build/vertolan_VERSION-1_ARCH.deb.
package:
	./vertolan.sh package

deps:
	scripts/install-deps.sh program web tests package

clean:
	rm -rf build build-asan build-fuzz build-web
