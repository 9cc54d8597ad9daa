# The same commands as ./vertolan.sh, for those who type make.
.PHONY: run test web bench deps clean

run:
	./vertolan.sh run $(ARGS)

test:
	./vertolan.sh test

# The browser page: a folder of static files, build-web/page/.
web:
	./vertolan.sh web

bench:
	./vertolan.sh bench

deps:
	scripts/install-deps.sh program web tests

clean:
	rm -rf build build-asan build-fuzz build-web
